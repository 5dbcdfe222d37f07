/*
 * Does the month arithmetic that places a date in a bucket and gives a bucket its month; within
 * the window bucketOf and monthOf undo each other.
 */
#include "trend_window.h"

TrendWindow TrendWindow::of(TxPeriod period) {
    switch (period) {
    case TxPeriod::ThisMonth:
        return {1, 0};
    case TxPeriod::LastMonth:
        return {1, 1};
    case TxPeriod::Last3Months:
        return {3, 0};
    case TxPeriod::ThisYear:
    case TxPeriod::All:
        return {12, 0};
    }
    return {12, 0};
}

int monthsAgo(const QDate& date, const QDate& today) {
    return (today.year() - date.year()) * 12 + (today.month() - date.month());
}

std::optional<int> TrendWindow::bucketOf(const QDate& date, const QDate& today) const {
    const int before = monthsAgo(date, today) - lastMonthsAgo;
    if (before < 0 || before >= months)
        return std::nullopt;
    // In a three-month window ending in March, January lies 2 months before the last bucket, so it
    // gets 3 - 1 - 2 = 0.
    return months - 1 - before;
}

QDate TrendWindow::monthOf(int index, const QDate& today) const {
    return QDate(today.year(), today.month(), 1).addMonths(-(lastMonthsAgo + months - 1 - index));
}
