/*
 * Builds the budget chart in three steps: overPeriod pairs each budget with the period's spending,
 * scaleOf finds a scale for the result, and of turns both into bars. The same members must go to
 * the last two steps, or bars could exceed the gridlines.
 */
#include "budget_groups.h"

#include "analytics_texts.h"
#include "format/currency_formatter.h"

#include <algorithm>

namespace BudgetGroups {

AnalyticsSummary::BudgetVsActual overPeriod(const AnalyticsSummary::BudgetVsActual& budgets,
                                            const QList<CategoryTotal>& spent, const QString& category) {
    AnalyticsSummary::BudgetVsActual members;
    for (const BudgetVsActualEntry& budget : budgets) {
        if (!category.isEmpty() && budget.category != category)
            continue;
        const auto found = std::find_if(spent.begin(), spent.end(), [&](const CategoryTotal& total) {
            return total.category == budget.category;
        });
        // The summary's own actual amount is not used: a budget of 30 000 with no matching total
        // in spent gets 0.
        members.append({budget.category, budget.planned, found == spent.end() ? 0.0 : found->amount});
    }
    return members;
}

ChartScale scaleOf(const AnalyticsSummary::BudgetVsActual& members) {
    // Starting from 0 means an empty list gives ChartScale::over a 0, hence no gridlines and flat
    // bars.
    double largest = 0.0;
    for (const BudgetVsActualEntry& member : members)
        largest = std::max({largest, member.planned, member.actual});
    return ChartScale::over(largest);
}

QList<BarPair> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                  const ChartScale& scale) {
    const auto bar = [&](const QString& category, const QString& series, double value,
                         const QString& colour) {
        return ChartBar{scale.ratio(value),
                        category + QLatin1Char('\n') + AnalyticsTexts::seriesAmount(series, value, currency),
                        colour};
    };
    QList<BarPair> pairs;
    pairs.reserve(members.size());
    for (const BudgetVsActualEntry& member : members) {
        // Compares rounded amounts so the colour agrees with the text: if the currency rounds to
        // whole units, 30 000.4 against 30 000 is not over.
        const bool over = CurrencyFormatter::rounded(currency, member.actual) >
                          CurrencyFormatter::rounded(currency, member.planned);
        // The category is both the row's key and its label, so a pair keeps its identity when its
        // amounts change.
        pairs.append({member.category, member.category,
                      QStringLiteral("%1, prévu : %2, réel : %3")
                          .arg(member.category, CurrencyFormatter::format(currency, member.planned),
                               CurrencyFormatter::format(currency, member.actual)),
                      bar(member.category, planned.name, member.planned, planned.colourRole),
                      bar(member.category, actual.name, member.actual,
                          over ? QStringLiteral("expense") : actual.colourRole)});
    }
    return pairs;
}

} // namespace BudgetGroups
