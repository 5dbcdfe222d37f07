#include "budget_figures.h"

#include "core/percent_formatter.h"

#include "core/currency_formatter.h"

#include <algorithm>
#include <cmath>

namespace BudgetFigures {

namespace {
struct Sums {
    double limit = 0.0;
    double used = 0.0;
};

Sums sumsOf(const QList<BudgetModel>& budgets) {
    Sums sums;
    for (const BudgetModel& budget : budgets) {
        sums.limit += budget.limit();
        sums.used += budget.used();
    }
    return sums;
}

double ratio(double used, double limit) {
    return limit != 0 ? std::clamp(used / limit, 0.0, 1.0) : 0.0;
}

BudgetLine texts(BudgetLine line, double used, double limit, const QString& currency) {
    line.usedText = CurrencyFormatter::format(currency, used);
    line.limitText = CurrencyFormatter::format(currency, limit);
    line.remainingText = CurrencyFormatter::format(currency, limit - used) + QStringLiteral(" restant");
    return line;
}
} // namespace

double percentage(double used, double limit) {
    // Scaled before dividing: 57 500 of 100 000 gives exactly 57.5 (÷ then × 100 gives 57.4999…, which
    // would round down).
    return limit != 0 ? used * 100 / limit : 0.0;
}

BudgetLine lineOf(const BudgetModel& budget, const QString& currency) {
    const double p = percentage(budget.used(), budget.limit());
    BudgetLine line;
    line.level = BudgetLevels::levelOf(budget.used(), budget.limit());
    line.over = budget.limit() - budget.used() < 0;
    line.percentOver = p > 100;
    line.barRatio = std::clamp(p / 100, 0.0, 1.0);
    line.percentText = PercentFormatter::format(p);
    return texts(line, budget.used(), budget.limit(), currency);
}

BudgetLine totalOf(const QList<BudgetModel>& budgets, const QString& currency) {
    const Sums sums = sumsOf(budgets);
    BudgetLine line;
    line.over = sums.used > sums.limit;
    line.level = line.over ? BudgetLevel::Over : BudgetLevel::Below;
    line.percentOver = line.over;
    line.barRatio = ratio(sums.used, sums.limit);
    line.percentText = PercentFormatter::format(percentage(sums.used, sums.limit));
    return texts(line, sums.used, sums.limit, currency);
}

BudgetSummary summaryOf(const QList<BudgetModel>& budgets, const QString& currency) {
    const Sums sums = sumsOf(budgets);
    BudgetSummary summary;
    summary.remainingText = CurrencyFormatter::format(currency, sums.limit - sums.used);
    summary.usedText = CurrencyFormatter::format(currency, sums.used);
    summary.limitText = CurrencyFormatter::format(currency, sums.limit);
    summary.ratio = ratio(sums.used, sums.limit);
    return summary;
}

} // namespace BudgetFigures
