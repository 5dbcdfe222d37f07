#pragma once

#include <QDateTime>
#include <QString>

// A half-open span of time [start, end) in milliseconds since the epoch.
struct Window {
    qint64 start;
    qint64 end;
};

// The current window of a budget period label, in the zone of `now`: "Jours" the day,
// "Semaine" the ISO week (Monday to Sunday), "Mois" the month, "Année" the year; any other
// label covers all time.
Window periodWindow(const QString& period, const QDateTime& now);

// The day or month that holds `now`, moved by `offset` days or months, as a window.
Window dayWindow(const QDateTime& now, int offset);
Window monthWindow(const QDateTime& now, int offset);
