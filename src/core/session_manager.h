#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// The process-wide "the backend no longer accepts the token" signal. An event is delivered after the
// current task, never inside sessionExpired(), and only to listeners that subscribed before it was raised.
class SessionManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The listener lives as long as `context`.
    void onSessionExpired(QObject* context, std::function<void()> listener);
    void sessionExpired();

private:
    struct Listener {
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    std::vector<Listener> m_listeners;
};
