/*
 * Sorts expenses into the months of a window and keeps, per month and for the whole period, the
 * spending and its unforeseen part. Every bucket is laid down first, so a month without expenses
 * is still present. Shares are worked out from these sums on demand rather than stored, so they
 * cannot drift from them.
 */
#include "unforeseen_share.h"

#include "monthly_trend.h"
#include "trend_window.h"

#include <algorithm>
#include <cmath>

namespace {
std::optional<double> ratio(double part, double whole) {
    if (whole <= 0.0)
        return std::nullopt;
    return part / whole;
}
} // namespace

std::optional<double> MonthShare::share() const {
    return ratio(unforeseen, expenses);
}

std::optional<double> UnforeseenShare::share() const {
    return ratio(unforeseen, expenses);
}

UnforeseenShare UnforeseenShare::of(const QList<TransactionModel>& transactions, TxPeriod period,
                                    const QString& category, const QDate& today) {
    const TrendWindow window = TrendWindow::of(period);
    UnforeseenShare result;
    result.months.reserve(window.months);
    // Appended in index order, which lets the result of bucketOf index this list directly.
    for (int index = 0; index < window.months; ++index)
        result.months.append({window.monthOf(index, today), 0.0, 0.0});
    for (const TransactionModel& transaction : transactions) {
        if (transaction.type() != TransactionType::Expense)
            continue;
        if (!category.isEmpty() && transaction.category() != category)
            continue;
        const std::optional<int> bucket = window.bucketOf(transaction.date().date(), today);
        if (!bucket)
            continue;
        // The magnitude makes an expense count the same whichever sign its amount carries.
        const double amount = std::abs(transaction.amount());
        MonthShare& month = result.months[*bucket];
        month.expenses += amount;
        result.expenses += amount;
        if (transaction.isImprevu()) {
            month.unforeseen += amount;
            result.unforeseen += amount;
        }
    }
    return result;
}

double UnforeseenShare::barHeight(double share) {
    // A share of 0.5 gives 0.5 × 140 + 4 = 74; the clamp keeps the bar between 4 and 144.
    return std::clamp(share, 0.0, 1.0) * MonthlyTrend::maxHeight + MonthlyTrend::minHeight;
}
