/*
 * Maps each period to its French label and, except for All, to a range of whole days taken from
 * the local date of `now`.
 */
#include "transaction_period.h"

namespace {
QDateTime startOf(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

QDateTime endOf(QDate day) {
    return QDateTime(day, QTime(23, 59, 59));
}

QDate firstOfMonth(QDate day, int monthsBack) {
    // Moving to day 1 first keeps addMonths() from clamping a day the target month lacks, such as
    // 31 March going back to February.
    return QDate(day.year(), day.month(), 1).addMonths(-monthsBack);
}
} // namespace

std::optional<PeriodBounds> periodBounds(TxPeriod period, const QDateTime& now) {
    const QDate today = now.toLocalTime().date();
    switch (period) {
    case TxPeriod::ThisMonth:
        return PeriodBounds{startOf(firstOfMonth(today, 0)), endOf(today)};
    case TxPeriod::LastMonth:
        // The day before this month's first is last month's end whatever its length: 29 February
        // when today is 15 March 2024.
        return PeriodBounds{startOf(firstOfMonth(today, 1)), endOf(firstOfMonth(today, 0).addDays(-1))};
    case TxPeriod::Last3Months:
        // Two months back plus the current one: from 15 March 2024 the range starts on 1 January.
        return PeriodBounds{startOf(firstOfMonth(today, 2)), endOf(today)};
    case TxPeriod::ThisYear:
        return PeriodBounds{startOf(QDate(today.year(), 1, 1)), endOf(today)};
    case TxPeriod::All:
        break;
    }
    return std::nullopt;
}

QString periodLabel(TxPeriod period) {
    switch (period) {
    case TxPeriod::ThisMonth:
        return QStringLiteral("Ce mois");
    case TxPeriod::LastMonth:
        return QStringLiteral("Mois dernier");
    case TxPeriod::Last3Months:
        return QStringLiteral("3 derniers mois");
    case TxPeriod::ThisYear:
        return QStringLiteral("Cette année");
    case TxPeriod::All:
        break;
    }
    return QStringLiteral("Tout");
}
