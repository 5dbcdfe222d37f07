/*
 * Turns budgets into figures and texts ready to display: a line per budget, a line for the total
 * and the summary card. Flags and ratios are decided on amounts rounded as the currency shows
 * them, so colours and figures agree. The total and the card share sumsOf() and ratio() and
 * therefore cannot drift apart; the rows and the total share percentText() and texts().
 */
#include "budget_figures.h"

#include "format/percent_formatter.h"

#include "format/currency_formatter.h"

#include <algorithm>
#include <cmath>

namespace BudgetFigures {

namespace {
struct Sums {
    double limit = 0.0;
    double used = 0.0;
};

Sums sumsOf(const QList<Budget>& budgets, const QString& currency) {
    Sums sums;
    for (const Budget& budget : budgets) {
        sums.limit += budget.limit();
        sums.used += budget.used();
    }
    // Rounded once, after adding: three amounts of 0.4 in a currency shown in whole units sum to
    // 1.2 and count as 1, where rounding each first would give 0.
    return {CurrencyFormatter::rounded(currency, sums.limit),
            CurrencyFormatter::rounded(currency, sums.used)};
}

double ratio(double used, double limit) {
    // 150 of 100 is held at 1.0 and a negative use at 0.0. A limit of 0 gives 0.0, which avoids
    // the division.
    return limit != 0 ? std::clamp(used / limit, 0.0, 1.0) : 0.0;
}

BudgetLine texts(BudgetLine line, double used, double limit, const QString& currency) {
    line.usedText = CurrencyFormatter::format(currency, used);
    line.limitText = CurrencyFormatter::format(currency, limit);
    // Goes negative on an overrun: a limit of 100 with 130 used leaves -30.
    line.remainingText = CurrencyFormatter::format(currency, limit - used) + QStringLiteral(" restant");
    return line;
}
} // namespace

double percentage(double used, double limit) {
    // Scaled before dividing: 57 500 of 100 000 gives exactly 57.5 (÷ then × 100 gives 57.4999…, which
    // would round down).
    return limit != 0 ? used * 100 / limit : 0.0;
}

QString percentText(double used, double limit) {
    // Spending against nothing planned has no percentage.
    if (limit == 0 && used > 0)
        return QStringLiteral("—");
    // With nothing planned and nothing spent this formats 0.
    return PercentFormatter::format(percentage(used, limit));
}

BudgetLine lineOf(const Budget& budget, const QString& currency) {
    // Decided on the amounts as shown, so that a figure written "0,00" is never an overrun.
    const double used = CurrencyFormatter::rounded(currency, budget.used());
    const double limit = CurrencyFormatter::rounded(currency, budget.limit());
    const double p = percentage(used, limit);
    BudgetLine line;
    line.level = BudgetLevels::levelOf(used, limit);
    line.over = used > limit;
    // percentage() returns 0 for a limit of 0, so spending against no limit needs its own test
    // here and for the bar. 50 used of 0 gives p = 0, yet the percentage is red and the bar full;
    // 120 of 100 gives p = 120 with the same two results.
    line.percentOver = p > 100 || (limit == 0 && used > 0);
    line.barRatio = limit == 0 && used > 0 ? 1.0 : std::clamp(p / 100, 0.0, 1.0);
    line.percentText = percentText(used, limit);
    return texts(line, budget.used(), budget.limit(), currency);
}

BudgetLine totalOf(const QList<Budget>& budgets, const QString& currency) {
    const Sums sums = sumsOf(budgets, currency);
    BudgetLine line;
    line.over = sums.used > sums.limit;
    // The total has no alert threshold of its own, so it is either below or over.
    line.level = line.over ? BudgetLevel::Over : BudgetLevel::Below;
    line.percentOver = line.over;
    line.barRatio = ratio(sums.used, sums.limit);
    line.percentText = percentText(sums.used, sums.limit);
    return texts(line, sums.used, sums.limit, currency);
}

BudgetSummary summaryOf(const QList<Budget>& budgets, const QString& currency) {
    const Sums sums = sumsOf(budgets, currency);
    BudgetSummary summary;
    // Unlike the lines, the card gets the bare amount, without " restant".
    summary.remainingText = CurrencyFormatter::format(currency, sums.limit - sums.used);
    summary.usedText = CurrencyFormatter::format(currency, sums.used);
    summary.limitText = CurrencyFormatter::format(currency, sums.limit);
    summary.ratio = ratio(sums.used, sums.limit);
    return summary;
}

} // namespace BudgetFigures
