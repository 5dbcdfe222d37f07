#pragma once

#include "chart_scale.h"
#include "core/app_theme.h"
#include "data/analytics_summary.h"

#include <QColor>
#include <QList>
#include <QString>

// One bar of the planned-versus-actual chart.
struct BudgetBar {
    double value = 0.0;
    // The bar's height as a part of the plot's height: value / the scale's top, 0 to 1.
    double ratio = 0.0;
    QColor colour;
    // What the bar's tooltip reads: the category in full, then "Prévu : 30 000 Ar" or
    // "Réel : 32 000 Ar" on a second line.
    QString tip;

    bool operator==(const BudgetBar&) const = default;
};

// One category of the chart: its planned bar, then its actual bar, over its name.
struct BudgetGroup {
    QString category;
    BudgetBar planned;
    BudgetBar actual;
    // What a screen reader reads for either bar: "Alimentation, prévu : 30 000 Ar, réel : 32 000 Ar".
    QString name;

    bool operator==(const BudgetGroup&) const = default;
};

namespace BudgetGroups {
// The scale of the chart: its gridlines reach the largest figure.
ChartScale scaleOf(const AnalyticsSummary::BudgetVsActual& members);

// One group per member, in the summary's order. Planned is drawn in the appearance's neutral colour;
// actual in red when it is above planned as the currency writes them, otherwise in the primary
// colour. Bars rise from 0 on `scale`.
QList<BudgetGroup> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                      const ThemeData& theme, const ChartScale& scale);
} // namespace BudgetGroups
