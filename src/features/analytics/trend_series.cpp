/*
 * Joins two monthly lists into the buckets of the trend, and reduces buckets to a total and a
 * maximum. The path through of() is fixed: look up each month's unforeseen sum, drop the empty
 * months still to come, then choose between months and years. Dropped months therefore do not
 * count towards the limit.
 */
#include "trend_series.h"

#include "analytics_texts.h"

#include <QHash>
#include <algorithm>

namespace {
bool holdsNothing(const TrendBucket& bucket) {
    return bucket.income == 0.0 && bucket.expenses == 0.0;
}

QList<TrendBucket> byYear(const QList<TrendBucket>& months) {
    QList<TrendBucket> years;
    for (const TrendBucket& month : months) {
        // Looks at the last year only, so the months must come in order: a year that came back
        // later would get a second bucket.
        if (years.isEmpty() || years.last().start.year() != month.start.year())
            years.append({QDate(month.start.year(), 1, 1), true, 0.0, 0.0, 0.0});
        TrendBucket& year = years.last();
        year.income += month.income;
        year.expenses += month.expenses;
        year.unforeseen += month.unforeseen;
    }
    return years;
}
} // namespace

QString TrendBucket::label() const {
    return wholeYear ? QString::number(start.year()) : AnalyticsTexts::shortMonth(start);
}

QString TrendBucket::title() const {
    return wholeYear ? QString::number(start.year()) : AnalyticsTexts::month(start);
}

std::optional<double> TrendBucket::unforeseenShare() const {
    if (expenses <= 0.0)
        return std::nullopt;
    return unforeseen / expenses;
}

namespace TrendSeries {

QList<TrendBucket> of(const QList<MonthTotals>& months, const QList<MonthTotals>& unforeseen,
                      const QDate& today) {
    QHash<QDate, double> unforeseenOf;
    // Adds rather than assigns, so two entries for the same month both count.
    for (const MonthTotals& month : unforeseen)
        unforeseenOf[month.month] += month.expenses;
    QList<TrendBucket> buckets;
    buckets.reserve(months.size());
    for (const MonthTotals& month : months)
        buckets.append({month.month, false, month.income, month.expenses, unforeseenOf.value(month.month)});
    const QDate thisMonth(today.year(), today.month(), 1);
    // Trims from the end and stops at the first bucket that holds something or is not in the
    // future. With today in March and an income in May, June to December go, while April stays as
    // an empty bucket.
    while (!buckets.isEmpty() && buckets.last().start > thisMonth && holdsNothing(buckets.last()))
        buckets.removeLast();
    // 24 buckets stay months; 25 become years.
    return buckets.size() > mostMonths ? byYear(buckets) : buckets;
}

TrendBucket total(const QList<TrendBucket>& buckets) {
    // The sum keeps a null start, so its amounts and share are usable but its label and title are
    // not.
    TrendBucket sum;
    for (const TrendBucket& bucket : buckets) {
        sum.income += bucket.income;
        sum.expenses += bucket.expenses;
        sum.unforeseen += bucket.unforeseen;
    }
    return sum;
}

double largest(const QList<TrendBucket>& buckets) {
    double max = 0.0;
    for (const TrendBucket& bucket : buckets)
        max = std::max({max, bucket.income, bucket.expenses});
    return max;
}

} // namespace TrendSeries
