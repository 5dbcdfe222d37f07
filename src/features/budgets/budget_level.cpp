#include "budget_level.h"

#include "format/currency_formatter.h"

namespace BudgetLevels {

BudgetLevel levelOf(double used, double limit) {
    if (used > limit)
        return BudgetLevel::Over;
    // used ≥ 80 % of limit, written with exact factors so a round limit meets its threshold exactly.
    if (limit > 0 && used * 5 >= limit * 4)
        return BudgetLevel::Threshold;
    return BudgetLevel::Below;
}

BudgetLevel levelOf(double used, double limit, const QString& currency) {
    return levelOf(CurrencyFormatter::rounded(currency, used), CurrencyFormatter::rounded(currency, limit));
}

} // namespace BudgetLevels
