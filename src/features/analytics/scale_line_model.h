#pragma once

#include "chart_scale.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The gridlines of a chart's value scale, lowest first: where each stands on the plot ("ratio", 0 at
// the bottom to 1 at the top) and its amount as the currency writes it ("amount").
class ScaleLineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum Role { RatioRole = Qt::UserRole + 1, AmountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the lines of `scale`; none for an empty scale.
    void setScale(const ChartScale& scale, const QString& currency);

private:
    struct Line {
        double ratio = 0.0;
        QString amount;
        bool operator==(const Line&) const = default;
    };
    QList<Line> m_lines;
};
