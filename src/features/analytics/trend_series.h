#pragma once

#include "chart_series.h"
#include "records/month_totals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One step of the trend: a calendar month, or a whole year when the period is too long to show
// month by month.
struct TrendBucket {
    // The first day of the month or of the year.
    QDate start;
    bool wholeYear = false;
    double income = 0.0;
    // Every expense, unforeseen ones included.
    double expenses = 0.0;
    double unforeseen = 0.0;

    // What stands under the bar: "janv.", "févr." … or "2026".
    QString label() const;
    // The month or year in full: "janvier 2026", "2026".
    QString title() const;
    // unforeseen / expenses; none without expenses, which have no share at all.
    std::optional<double> unforeseenShare() const;

    bool operator==(const TrendBucket&) const = default;
};

namespace TrendSeries {
inline const ChartSeries income{QStringLiteral("Revenus"), QStringLiteral("income")};
inline const ChartSeries expenses{QStringLiteral("Dépenses"), QStringLiteral("expense")};

// The most months the trend shows one by one; a longer period is shown year by year.
inline constexpr int mostMonths = 24;

// The server's months, oldest first, with the unforeseen expenses of the same months (matched by
// month; a month missing there had none). A period that runs past today's month (the year, the month)
// ends with today's month unless a later month holds something. Beyond `mostMonths` the months add up
// by calendar year.
QList<TrendBucket> of(const QList<MonthTotals>& months, const QList<MonthTotals>& unforeseen,
                      const QDate& today);

// The sums of every bucket.
TrendBucket total(const QList<TrendBucket>& buckets);
// The largest income or expense of any bucket, at least 0.
double largest(const QList<TrendBucket>& buckets);
} // namespace TrendSeries
