#pragma once

#include "data/iso_date_time.h"
#include "data/journal_entry.h"

#include <QList>
#include <QString>
#include <QTime>
#include <optional>

// The dashboard header's rules, apart from any screen so that each is checked on its own.
namespace DashboardRules {
// "Bonjour," from 0:00 to 11:59, "Bonne après-midi," from 12:00 to 17:59, "Bonsoir," from 18:00.
QString greeting(const QTime& localTime);
// The entries created strictly after the last visit (midnight local time on 1 January 2000 when there
// was none), compared as instants. 0 when any entry has no datable "created_at" or the visit itself
// is not a date: the count is abandoned rather than guessed.
int newEntries(const QList<JournalEntry>& entries, const std::optional<QString>& lastVisit);
// "1" to "9", then "9+"; empty for 0, when no badge is shown.
QString badgeText(int count);
// The local date and time as ISO 8601 without a zone, with milliseconds and, when they are not zero,
// microseconds: "2025-03-14T09:05:07.123456".
QString visitText(const IsoDateTime& now);
// The current local time, with its microseconds.
IsoDateTime now();
} // namespace DashboardRules
