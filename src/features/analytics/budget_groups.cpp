#include "budget_groups.h"

#include "core/currency_formatter.h"

#include <algorithm>

namespace BudgetGroups {

ChartScale scaleOf(const AnalyticsSummary::BudgetVsActual& members) {
    double largest = 0.0;
    for (const BudgetVsActualEntry& member : members)
        largest = std::max({largest, member.planned, member.actual});
    return ChartScale::over(largest);
}

QList<BudgetGroup> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                      const ThemeData& theme, const ChartScale& scale) {
    const auto bar = [&](const QString& category, const QString& series, double value, const QColor& colour) {
        return BudgetBar{value, scale.ratio(value), colour,
                         category + QLatin1Char('\n') + series + QStringLiteral(" : ") +
                             CurrencyFormatter::format(currency, value)};
    };
    QList<BudgetGroup> groups;
    groups.reserve(members.size());
    for (const BudgetVsActualEntry& member : members) {
        const bool over = CurrencyFormatter::rounded(currency, member.actual) >
                          CurrencyFormatter::rounded(currency, member.planned);
        groups.append({member.category,
                       bar(member.category, QStringLiteral("Prévu"), member.planned, theme.cardBorder),
                       bar(member.category, QStringLiteral("Réel"), member.actual,
                           over ? theme.expense : theme.primary),
                       QStringLiteral("%1, prévu : %2, réel : %3")
                           .arg(member.category, CurrencyFormatter::format(currency, member.planned),
                                CurrencyFormatter::format(currency, member.actual))});
    }
    return groups;
}

} // namespace BudgetGroups
