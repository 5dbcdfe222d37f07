/*
 * Queues one preference write for the event loop and subscribes to session expiry at once.
 */
#include "startup.h"

#include "core/app_prefs_notifier.h"
#include "core/session_manager.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "mivora.startup")

Startup::Startup(AppPrefsNotifier& prefs, SessionManager& sessions, std::function<void()> onSessionExpired,
                 QObject* parent)
    : QObject(parent) {
    // Destroying this object first cancels the call. prefs is captured by reference, so it must
    // live until the call has run.
    QTimer::singleShot(0, this, [&prefs] {
        try {
            prefs.setCheckedMobBanner();
        } catch (const std::exception& error) {
            // Start-up goes on with the flag unchanged in memory.
            qCWarning(lcStartup) << error.what();
        }
    });
    sessions.onSessionExpired(this, std::move(onSessionExpired));
}
