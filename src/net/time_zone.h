#pragma once

#include "http_request.h"

#include <QDateTime>
#include <QString>

// What the server needs to place records in the user's calendar: months, periods and "today" follow
// the zone a query names. Every query that the server answers by local dates goes through here.
namespace TimeZone {
// The system's IANA zone name ("Indian/Antananarivo"); "UTC" when the system names none or a name
// outside the zone list.
QString localZoneId();
// `query` with "tz" = the local zone added.
QueryParams withLocalZone(QueryParams query);
// An instant as the server reads it: UTC, with milliseconds and "Z".
QString instantText(const QDateTime& instant);
} // namespace TimeZone
