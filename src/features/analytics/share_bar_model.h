#pragma once

#include "ui/record_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One bar of the unforeseen share: how much of a month's (or a year's) spending was unforeseen.
struct ShareBar {
    // What stays the same when the figures change: the month or the year.
    QString key;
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
// "ratio", "percent". New figures change the rows in place, so the chart keeps its items and its focus.
class ShareBarModel : public RecordListModel<ShareBar> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum Role { LabelRole = RecordRole + 1, NameRole, ShownRole, RatioRole, PercentRole };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ShareBar>& bars() const { return records(); }

protected:
    QString keyOf(const ShareBar& bar) const override { return bar.key; }
};
