#pragma once

#include "records/category_total.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One slice of the expense ring: a category (or "Autre", or the grouped "Autres") and its share.
class ChartData {
    Q_GADGET
    QML_VALUE_TYPE(chartData)
    QML_UNCREATABLE("Computed from the expenses by category")
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(double value MEMBER value CONSTANT)
    Q_PROPERTY(double percent MEMBER percent CONSTANT)

public:
    QString label;
    double value = 0.0;
    double percent = 0.0;

    bool operator==(const ChartData&) const = default;
};

// How the dashboard's ring splits a period's expenses, and where its slices lie.
namespace ExpenseSlices {
inline constexpr int maxSlices = 5;

// The ring's sizes, as its view lays it out: the edge of the empty centre, and the outer edge of a
// slice, plain and highlighted; all from the centre.
struct Radii {
    double hole = 0.0;
    double outer = 0.0;
    double highlightedOuter = 0.0;
};

// The expenses by category ("Autre" for an empty one), absolute amounts, largest first (equal
// values in the order given), categories totalling 0 left out; from six categories on, the four
// largest and "Autres" for the rest. Empty when there is no expense or they total 0.
QList<ChartData> fromTotals(const QList<CategoryTotal>& expenses);

// Angles in degrees, clockwise from the three o'clock direction, as Qt Quick Shapes draw them.
double startAngle(const QList<ChartData>& slices, int index);
double sweepAngle(const QList<ChartData>& slices, int index);
// The point `radius` from the centre at a slice's middle angle, where its label sits.
QPointF labelPoint(const QList<ChartData>& slices, int index, double radius);
// The slice under a point given from the centre of the ring; -1 over the hole or outside the ring.
int hitTest(const QList<ChartData>& slices, QPointF fromCentre, int highlighted, const Radii& radii);
} // namespace ExpenseSlices
