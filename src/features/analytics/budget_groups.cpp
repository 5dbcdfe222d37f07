#include "budget_groups.h"

#include "core/currency_formatter.h"

#include <algorithm>
#include <cmath>

namespace BudgetGroups {

QString label(const QString& category) {
    // Counted in characters, not UTF-16 units, so a character outside the basic plane is never split.
    const QList<uint> characters = category.toUcs4();
    if (characters.size() <= 3)
        return category;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), 3);
}

QString tip(double value) {
    return QString::number(std::floor(value + 0.5), 'f', 0);
}

QList<BudgetGroup> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                      const ThemeData& theme) {
    double max = 0.0;
    for (const BudgetVsActualEntry& member : members)
        max = std::max({max, member.planned, member.actual});
    const auto bar = [max](double value, const QColor& colour) {
        const double ratio = max > 0.0 ? std::clamp(value / max, 0.0, 1.0) : 0.0;
        return BudgetBar{value, ratio, colour, tip(value)};
    };

    QList<BudgetGroup> groups;
    groups.reserve(members.size());
    for (const BudgetVsActualEntry& member : members) {
        const QColor actualColour = member.actual > member.planned ? theme.expense : theme.primary;
        groups.append({member.category, label(member.category), bar(member.planned, theme.cardBorder),
                       bar(member.actual, actualColour),
                       QStringLiteral("%1, prévu : %2, réel : %3")
                           .arg(member.category, CurrencyFormatter::format(currency, member.planned),
                                CurrencyFormatter::format(currency, member.actual))});
    }
    return groups;
}

} // namespace BudgetGroups
