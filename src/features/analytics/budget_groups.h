#pragma once

#include "core/app_theme.h"
#include "data/analytics_summary.h"

#include <QColor>
#include <QList>
#include <QString>

// One bar of the planned-versus-actual chart.
struct BudgetBar {
    double value = 0.0;
    // The bar's height as a part of the chart's height: value / the chart's largest value, 0 to 1.
    double ratio = 0.0;
    QColor colour;
    // What the bar's tooltip reads.
    QString tip;

    bool operator==(const BudgetBar&) const = default;
};

// One category of the chart: its planned bar, then its actual bar, over a short label.
struct BudgetGroup {
    QString category;
    QString label;
    BudgetBar planned;
    BudgetBar actual;
    // What a screen reader reads for either bar: "Alimentation, prévu : 30 000 Ar, réel : 32 000 Ar".
    QString name;

    bool operator==(const BudgetGroup&) const = default;
};

namespace BudgetGroups {
// The category cut to its first 3 characters when it is longer.
QString label(const QString& category);
// The value rounded to a whole number, an exact half going up, without currency: 99.5 gives "100".
QString tip(double value);

// One group per member, in the summary's order. Planned is drawn in the appearance's neutral colour;
// actual in red when it is above planned, otherwise in the primary colour. Bars rise from 0 to a
// scale whose top is the largest figure of the chart.
QList<BudgetGroup> of(const AnalyticsSummary::BudgetVsActual& members, const QString& currency,
                      const ThemeData& theme);
} // namespace BudgetGroups
