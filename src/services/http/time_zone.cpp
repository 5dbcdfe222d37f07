/*
 * Supplies the system's time-zone id, alone or as a "tz" query parameter, and writes instants as
 * UTC text.
 */
#include "time_zone.h"

#include <QTimeZone>

namespace TimeZone {

QString localZoneId() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

QueryParams withLocalZone(QueryParams query) {
    query.append({QStringLiteral("tz"), localZoneId()});
    return query;
}

QString instantText(const QDateTime& instant) {
    // 14:00 at +02:00 becomes 12:00:00.000Z.
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace TimeZone
