#pragma once

#include <QList>
#include <QString>

// The value scale of a bar chart: three evenly spaced gridlines at round amounts, the top one at or
// above the chart's largest value, so that a bar's height reads against amounts.
struct ChartScale {
    // The value at the top of the plot; 0 when every value is 0 or less (no bar rises).
    double top = 0.0;
    // The gridlines' values, lowest first: top / 3, 2 × top / 3, top. Empty when top is 0.
    QList<double> lines;

    bool operator==(const ChartScale&) const = default;

    // The step is the first round number (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of
    // ten) at or above largest / 3: 32 000 gives lines at 12 000, 24 000 and 36 000.
    static ChartScale over(double largest);
    // Where `value` stands on the plot, 0 at the bottom to 1 at the top.
    double ratio(double value) const;
};
