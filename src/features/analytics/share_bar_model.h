#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One bar of the unforeseen share: how much of a month's (or a year's) spending was unforeseen.
struct ShareBar {
    // Under the bar: "janv.", "2026".
    QString label;
    // What a screen reader and the tooltip read: "mars 2026 : 12% des dépenses, 15 000 Ar".
    QString name;
    // False for a month without expenses, which has no share.
    bool shown = false;
    // The share, 0 to 1, as the bar's part of its track.
    double ratio = 0.0;
    // "12%"; empty when not shown.
    QString percent;

    bool operator==(const ShareBar&) const = default;
};

// The unforeseen share's bars, oldest first, as the rows of an item model: "label", "name", "shown",
// "ratio", "percent".
class ShareBarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum Role { LabelRole = Qt::UserRole + 1, NameRole, ShownRole, RatioRole, PercentRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ShareBar>& bars() const { return m_bars; }
    // Same number of bars: the rows change in place, so the chart keeps its items and its focus.
    void setBars(QList<ShareBar> bars);

private:
    QList<ShareBar> m_bars;
};
