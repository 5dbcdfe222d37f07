#pragma once

#include "chart_series.h"
#include "ui/record_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One bar of a chart that draws its marks in pairs.
struct ChartBar {
    // The bar's height as a part of the plot's height, 0 to 1.
    double ratio = 0.0;
    // What the bar's tooltip reads, its value included.
    QString tip;
    // The name of the theme colour that fills it ("income", "expense", "primary", "cardBorder").
    QString colourRole;

    bool operator==(const ChartBar&) const = default;
};

// Two bars side by side over a label: a month's income and expenses, a budget's planned and actual.
struct BarPair {
    // What stays the same when the figures change: the month, the category.
    QString key;
    // Under the pair, short: "janv.", "Alimentation".
    QString label;
    // What a screen reader reads for either bar.
    QString name;
    ChartBar first;
    ChartBar second;

    bool operator==(const BarPair&) const = default;
};

// The pairs of a bar chart, in the order they are drawn, as the rows of an item model: "label",
// "name", and for each bar "firstRatio", "firstTip", "firstColour", then "secondRatio", "secondTip",
// "secondColour" (a colour role name, read from the theme). New figures change the rows in place, so
// the chart keeps its items and its focus. The two series, for the legend, are the model's properties.
class BarPairModel : public RecordListModel<BarPair> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")
    Q_PROPERTY(QString firstSeriesName READ firstSeriesName CONSTANT)
    Q_PROPERTY(QString firstSeriesColour READ firstSeriesColour CONSTANT)
    Q_PROPERTY(QString secondSeriesName READ secondSeriesName CONSTANT)
    Q_PROPERTY(QString secondSeriesColour READ secondSeriesColour CONSTANT)

public:
    enum Role {
        LabelRole = RecordRole + 1,
        NameRole,
        FirstRatioRole,
        FirstTipRole,
        FirstColourRole,
        SecondRatioRole,
        SecondTipRole,
        SecondColourRole,
    };

    BarPairModel(ChartSeries first, ChartSeries second, QObject* parent = nullptr);

    const QString& firstSeriesName() const { return m_first.name; }
    const QString& firstSeriesColour() const { return m_first.colourRole; }
    const QString& secondSeriesName() const { return m_second.name; }
    const QString& secondSeriesColour() const { return m_second.colourRole; }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BarPair>& pairs() const { return records(); }

protected:
    QString keyOf(const BarPair& pair) const override { return pair.key; }

private:
    const ChartSeries m_first;
    const ChartSeries m_second;
};
