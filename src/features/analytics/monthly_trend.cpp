/*
 * Builds one bar per month, from transactions or from ready sums, and maps amounts to bar heights.
 */
#include "monthly_trend.h"

#include "trend_window.h"

#include <algorithm>
#include <cmath>

namespace MonthlyTrend {

QList<MonthAmount> fromTransactions(const QList<TransactionModel>& transactions, TxPeriod period,
                                    const QString& category, const QDate& today) {
    const TrendWindow window = TrendWindow::of(period);
    QList<MonthAmount> bars;
    bars.reserve(window.months);
    // Each month starts with a bar at 0, so months without transactions still show and a bucket
    // number indexes the list directly.
    for (int index = 0; index < window.months; ++index)
        bars.append({window.monthOf(index, today), 0.0});
    for (const TransactionModel& transaction : transactions) {
        if (!category.isEmpty() && transaction.category() != category)
            continue;
        // Dates without a bucket are skipped; amounts of either sign add their magnitude.
        if (const std::optional<int> bucket = window.bucketOf(transaction.date().date(), today))
            bars[*bucket].amount += std::abs(transaction.amount());
    }
    return bars;
}

QList<MonthAmount> fromSummary(const QList<double>& monthly, const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    QList<MonthAmount> bars;
    bars.reserve(monthly.size());
    // The last sum belongs to today's month: with six values, index 0 lies five months back.
    for (qsizetype index = 0; index < monthly.size(); ++index)
        bars.append({thisMonth.addMonths(-int(monthly.size() - 1 - index)), monthly.at(index)});
    return bars;
}

double largest(const QList<MonthAmount>& bars) {
    double max = 0.0;
    for (const MonthAmount& bar : bars)
        max = std::max(max, bar.amount);
    return max;
}

double barHeight(double value, double max) {
    // Avoids dividing by zero when there are no positive amounts.
    if (max == 0.0)
        return minHeight;
    // Heights run from minHeight to minHeight + maxHeight; negative values count as 0.
    return std::max(value, 0.0) / max * maxHeight + minHeight;
}

} // namespace MonthlyTrend
