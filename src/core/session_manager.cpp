#include "session_manager.h"

#include <QMetaObject>

void SessionManager::onSessionExpired(QObject* context, std::function<void()> listener) {
    m_listeners.push_back({context, std::move(listener)});
}

void SessionManager::sessionExpired() {
    // Snapshot now: a listener added before delivery did not exist when the event was raised.
    const std::vector<Listener> recipients = m_listeners;
    QMetaObject::invokeMethod(
        this,
        [recipients] {
            for (const Listener& listener : recipients) {
                if (listener.context)
                    listener.callback();
            }
        },
        Qt::QueuedConnection);
}
