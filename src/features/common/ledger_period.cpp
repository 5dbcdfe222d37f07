/*
 * Maps each period choice to its calendar window around a clock reading and to its French label,
 * with both switches treating "Tous" as the case left after the others.
 */
#include "ledger_period.h"

namespace {
QDateTime startOf(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

QDateTime endOf(QDate day) {
    return QDateTime(day, QTime(23, 59, 59));
}

QDate firstOfMonth(QDate day, int monthsBack) {
    // Stepping back from the 1st keeps the result on a 1st and crosses years: 15 January 2026 with
    // monthsBack 2 gives 1 November 2025.
    return QDate(day.year(), day.month(), 1).addMonths(-monthsBack);
}

QDate lastOfMonth(QDate day) {
    return QDate(day.year(), day.month(), day.daysInMonth());
}
} // namespace

std::optional<PeriodBounds> periodBounds(TxPeriod period, const QDateTime& now) {
    // The day is taken after converting to local time, since near midnight a UTC reading can fall
    // on another day, month or year.
    const QDate today = now.toLocalTime().date();
    switch (period) {
    // The windows that hold today end with their month or year: a record dated later this month is
    // still this month's, as the balance already counts it.
    case TxPeriod::ThisMonth:
        return PeriodBounds{startOf(firstOfMonth(today, 0)), endOf(lastOfMonth(today))};
    case TxPeriod::LastMonth:
        // The day before this month's 1st is last month's end, whatever its length: in March 2026
        // the window is 1 to 28 February.
        return PeriodBounds{startOf(firstOfMonth(today, 1)), endOf(firstOfMonth(today, 0).addDays(-1))};
    case TxPeriod::Last3Months:
        // The current month counts as one of the three, hence two months back.
        return PeriodBounds{startOf(firstOfMonth(today, 2)), endOf(lastOfMonth(today))};
    case TxPeriod::ThisYear:
        return PeriodBounds{startOf(QDate(today.year(), 1, 1)), endOf(QDate(today.year(), 12, 31))};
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
    return QStringLiteral("Tous");
}

QStringList periodLabels() {
    QStringList labels;
    for (TxPeriod period :
         {TxPeriod::ThisMonth, TxPeriod::LastMonth, TxPeriod::Last3Months, TxPeriod::ThisYear, TxPeriod::All})
        labels.append(periodLabel(period));
    return labels;
}
