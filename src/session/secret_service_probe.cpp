/*
 * Asks the session bus whether the secret service is running, or else whether the bus could start
 * it on demand.
 */
#include "secret_service_probe.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

bool secretServiceReachable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Must come first: interface() can be null without a connection.
    if (!bus.isConnected())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    if (bus.interface()->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    // A failed call counts as unreachable.
    return activatable.isValid() && activatable.value().contains(name);
}
