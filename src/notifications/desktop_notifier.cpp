/*
 * Sends one Notify call over the session bus and returns without waiting for the answer. A missing
 * bus or an error reply ends in a debug message only, so the caller learns nothing of it.
 */
#include "desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifications, "mivora.notifications")

namespace {
// Serves as both the bus name and the interface name of the call.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// The server picks how long the notification stays.
constexpr int serverDefaultTimeout = -1;
} // namespace

void DesktopNotifier::notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcNotifications) << "No session bus; no desktop notification";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // The order and D-Bus types of these arguments must match the Notify signature. The cast makes
    // the 0 unsigned, as the id requires; 0 means a new notification rather than the replacement
    // of an earlier one.
    call << QStringLiteral("Mivora") << uint(0) << QStringLiteral("mivora") << summary << body
         << QStringList() << QVariantMap() << serverDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // No notification service on this desktop is not a fault of the app.
        if (reply.isError())
            qCDebug(lcNotifications) << "Desktop notification not shown:" << reply.error().message();
        // Each call creates its own watcher, which would otherwise pile up until the notifier is
        // destroyed.
        finished->deleteLater();
    });
}
