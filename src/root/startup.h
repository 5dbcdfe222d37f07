#pragma once

#include <QObject>
#include <functional>

class AppPrefsNotifier;
class SessionManager;

// The start-up duties, once per run: writes checkedMobBanner = false right after start-up, and
// holds the session-expiry subscription for the whole run.
class Startup : public QObject {
    Q_OBJECT

public:
    Startup(AppPrefsNotifier& prefs, SessionManager& sessions, std::function<void()> onSessionExpired,
            QObject* parent = nullptr);
};
