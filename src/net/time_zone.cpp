#include "time_zone.h"

#include <QTimeZone>

namespace TimeZone {

QString localZoneId() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // A system may name its zone by an alias outside the zone list ("Etc/UTC" on Debian), which the
    // server refuses like any unknown name.
    return QTimeZone::isTimeZoneIdAvailable(id) ? QString::fromUtf8(id) : QStringLiteral("UTC");
}

QueryParams withLocalZone(QueryParams query) {
    query.append({QStringLiteral("tz"), localZoneId()});
    return query;
}

QString instantText(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace TimeZone
