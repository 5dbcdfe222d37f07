/*
 * Answers a view's request for one role of one bar from the records that the base model holds.
 */
#include "share_bar_model.h"

QVariant ShareBarModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ShareBar& bar = records().at(index.row());
    switch (role) {
    case LabelRole:
        return bar.label;
    case NameRole:
        return bar.name;
    case ShownRole:
        return bar.shown;
    case RatioRole:
        return bar.ratio;
    case PercentRole:
        return bar.percent;
    default:
        // Roles below LabelRole, RecordRole among them, are left to the base model.
        return RecordListModel::data(index, role);
    }
}

QHash<int, QByteArray> ShareBarModel::roleNames() const {
    // Only these five names reach QML: the base's own map is not merged in.
    return {{LabelRole, "label"},
            {NameRole, "name"},
            {ShownRole, "shown"},
            {RatioRole, "ratio"},
            {PercentRole, "percent"}};
}
