/*
 * Turns category totals into at most maxSlices ring slices and does the ring's geometry.
 * fromTotals() merges, filters, sorts and groups; the angle functions then derive positions from
 * the slice values alone, so list order is drawing order. labelPoint() and hitTest() build on the
 * same two angle functions, which keeps labels and pointer hits in line with what is drawn.
 */
#include "expense_slices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ExpenseSlices {

QList<ChartData> fromTotals(const QList<CategoryTotal>& expenses) {
    QList<ChartData> totals;
    for (const CategoryTotal& expense : expenses) {
        // Entries without a category share one slice with a category that is itself called
        // "Autre".
        const QString key = expense.category.isEmpty() ? QStringLiteral("Autre") : expense.category;
        auto found =
            std::find_if(totals.begin(), totals.end(), [&](const ChartData& c) { return c.label == key; });
        // New keys go to the end, so totals keep first-seen order, which the stable sort below
        // relies on for equal values.
        if (found == totals.end())
            found = totals.insert(totals.end(), ChartData{key, 0.0, 0.0});
        found->value += std::abs(expense.amount);
    }
    double grandTotal = 0.0;
    for (const ChartData& category : std::as_const(totals))
        grandTotal += category.value;
    // Leaves before the divisions by grandTotal below.
    if (grandTotal == 0.0)
        return {};

    QList<ChartData> slices;
    for (ChartData category : std::as_const(totals)) {
        if (category.value > 0.0) {
            category.percent = category.value / grandTotal * 100.0;
            slices.append(category);
        }
    }
    std::stable_sort(slices.begin(), slices.end(),
                     [](const ChartData& a, const ChartData& b) { return a.value > b.value; });
    if (slices.size() <= maxSlices)
        return slices;
    ChartData rest{QStringLiteral("Autres"), 0.0, 0.0};
    // Starts at the fifth slice, as "Autres" takes the last place: values 50, 20, 10, 8, 7, 5 give
    // 50, 20, 10, 8 and "Autres" 12. It stays last even when larger than the slice before it.
    for (qsizetype i = maxSlices - 1; i < slices.size(); ++i)
        rest.value += slices[i].value;
    rest.percent = rest.value / grandTotal * 100.0;
    // Cut only after the tail has been summed.
    slices.resize(maxSlices - 1);
    slices.append(rest);
    return slices;
}

namespace {
double total(const QList<ChartData>& slices) {
    double sum = 0.0;
    for (const ChartData& slice : slices)
        sum += slice.value;
    return sum;
}
} // namespace

double startAngle(const QList<ChartData>& slices, int index) {
    // The values before the slice, as a part of the full turn: for 50, 30, 20, index 1 starts at
    // 50 / 100 * 360 = 180 degrees and sweeps 108.
    double before = 0.0;
    for (int i = 0; i < index && i < slices.size(); ++i)
        before += slices[i].value;
    return before / total(slices) * 360.0;
}

double sweepAngle(const QList<ChartData>& slices, int index) {
    // value() gives a default slice for an index outside the list, hence a sweep of 0.
    return slices.value(index).value / total(slices) * 360.0;
}

QPointF labelPoint(const QList<ChartData>& slices, int index, double radius) {
    const double middle =
        (startAngle(slices, index) + sweepAngle(slices, index) / 2) * std::numbers::pi / 180.0;
    return {radius * std::cos(middle), radius * std::sin(middle)};
}

int hitTest(const QList<ChartData>& slices, QPointF fromCentre, int highlighted, const Radii& radii) {
    const double distance = std::hypot(fromCentre.x(), fromCentre.y());
    if (slices.isEmpty() || distance < radii.hole)
        return -1;
    // atan2 yields -180 to 180, while the slices run from 0 to 360: with y pointing down, a point
    // straight above the centre gives -90, which becomes 270.
    double angle = std::atan2(fromCentre.y(), fromCentre.x()) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360.0;
    for (int i = 0; i < slices.size(); ++i) {
        const double start = startAngle(slices, i);
        // The last slice closes the ring whatever the rounding of the angles before it.
        const bool last = i == slices.size() - 1;
        // The angle picks the slice first, since the outer limit depends on whether that slice is
        // the highlighted one.
        if (angle >= start && (last || angle < start + sweepAngle(slices, i)))
            return distance <= (i == highlighted ? radii.highlightedOuter : radii.outer) ? i : -1;
    }
    return -1;
}

} // namespace ExpenseSlices
