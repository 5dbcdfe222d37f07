#pragma once

#include "json/iso_date_time.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// The dashboard header's rules, apart from any screen so that each is checked on its own.
namespace DashboardRules {
// "Bonjour," from 0:00 to 11:59, "Bonne après-midi," from 12:00 to 17:59, "Bonsoir," from 18:00.
QString greeting(const QTime& localTime);
// The instant the new journal entries are counted from: the last visit, or an invalid date (every
// entry) when there was none; nothing when the stored visit is not a date.
std::optional<QDateTime> visitInstant(const std::optional<QString>& lastVisit);
// "1" to "9", then "9+"; empty for 0, when no badge is shown.
QString badgeText(int count);
// The local date and time as ISO 8601 without a zone, with milliseconds and, when they are not zero,
// microseconds: "2025-03-14T09:05:07.123456".
QString visitText(const IsoDateTime& now);
// The current local time, with its microseconds.
IsoDateTime now();

// A stretch of time, both ends included.
struct Span {
    QDateTime from;
    QDateTime to;
};
// The local calendar month holding `moment`: its first millisecond to its last.
Span monthAround(const QDateTime& moment);
// "décembre 2026": the local month holding `moment`, as the ring's title names it.
QString monthTitle(const QDateTime& moment);
} // namespace DashboardRules
