#pragma once

#include "bar_pair_model.h"
#include "chart_scale.h"
#include "records/analytics_summary.h"
#include "records/category_total.h"

#include <QList>
#include <QString>

namespace BudgetGroups {
// The planned amount, then the amount spent, whose bar turns "expense" above planned.
inline const ChartSeries planned{QStringLiteral("Prévu"), QStringLiteral("cardBorder")};
inline const ChartSeries actual{QStringLiteral("Réel"), QStringLiteral("primary")};

// The budgets' planned amounts against what was spent, outside the unforeseen, in the same category
// over the chosen period: one member per budget name, in the summary's order; `category`, when not
// empty, keeps only its own.
AnalyticsSummary::BudgetVsActual overPeriod(const AnalyticsSummary::BudgetVsActual& budgets,
                                            const QList<CategoryTotal>& spent, const QString& category);

// The scale of the chart: its gridlines reach the largest figure.
ChartScale scaleOf(const AnalyticsSummary::BudgetVsActual& members);

// One pair per member, in order: planned in the neutral "cardBorder" colour, then actual in
// "expense" when it is above planned as the currency writes them, otherwise in "primary". Bars rise
// from 0 on `scale`; a tooltip reads the category in full, then "Prévu : 30 000 Ar" or
// "Réel : 32 000 Ar"; a screen reader "Alimentation, prévu : 30 000 Ar, réel : 32 000 Ar".
QList<BarPair> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                  const ChartScale& scale);
} // namespace BudgetGroups
