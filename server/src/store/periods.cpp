/*
 * Turns calendar dates into windows of epoch milliseconds. The dates are worked out first, then
 * each edge is placed at local midnight in the zone of `now`, so a day with a clock change keeps
 * its real length.
 */
#include "periods.h"

#include <QTimeZone>
#include <limits>

namespace {

qint64 startOf(const QDate& day, const QDateTime& now) {
    return QDateTime(day, QTime(0, 0), now.timeZone()).toMSecsSinceEpoch();
}

Window between(const QDate& first, const QDate& afterLast, const QDateTime& now) {
    return {startOf(first, now), startOf(afterLast, now)};
}

} // namespace

Window dayWindow(const QDateTime& now, int offset) {
    const QDate day = now.date().addDays(offset);
    return between(day, day.addDays(1), now);
}

Window monthWindow(const QDateTime& now, int offset) {
    // Starting from the 1st keeps addMonths() from clamping a day such as the 31st in a shorter
    // month.
    const QDate first = QDate(now.date().year(), now.date().month(), 1).addMonths(offset);
    return between(first, first.addMonths(1), now);
}

Window periodWindow(const QString& period, const QDateTime& now) {
    const QDate today = now.date();
    if (period == QLatin1String("Jours"))
        return dayWindow(now, 0);
    if (period == QLatin1String("Semaine")) {
        // dayOfWeek() runs from 1 (Monday) to 7 (Sunday): a Thursday gives 1 - 4, three days back.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return between(monday, monday.addDays(7), now);
    }
    if (period == QLatin1String("Mois"))
        return monthWindow(now, 0);
    if (period == QStringLiteral("Année"))
        return between(QDate(today.year(), 1, 1), QDate(today.year() + 1, 1, 1), now);
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
}
