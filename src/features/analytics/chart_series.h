#pragma once

#include <QString>

// One of a paired chart's two series, as its legend shows it.
struct ChartSeries {
    QString name;
    // The theme colour of its swatch, and of its bars unless a bar says otherwise.
    QString colourRole;
};
