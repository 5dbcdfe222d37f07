/*
 * Serves paired bars to item views by flattening both bars of a BarPair into the roles of a single
 * row. RecordListModel holds the rows; this class adds the roles and the two series, fixed at
 * construction.
 */
#include "bar_pair_model.h"

BarPairModel::BarPairModel(ChartSeries first, ChartSeries second, QObject* parent)
    : RecordListModel(parent)
    , m_first(std::move(first))
    , m_second(std::move(second)) {}

QVariant BarPairModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid index or one outside this model, which keeps the at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const BarPair& pair = records().at(index.row());
    switch (role) {
    case LabelRole:
        return pair.label;
    case NameRole:
        return pair.name;
    case FirstRatioRole:
        return pair.first.ratio;
    case FirstTipRole:
        return pair.first.tip;
    case FirstColourRole:
        return pair.first.colourRole;
    case SecondRatioRole:
        return pair.second.ratio;
    case SecondTipRole:
        return pair.second.tip;
    case SecondColourRole:
        return pair.second.colourRole;
    default:
        return RecordListModel::data(index, role);
    }
}

QHash<int, QByteArray> BarPairModel::roleNames() const {
    // Starting from the base's names keeps its own roles reachable; QML delegates bind to these
    // strings, so they must match the names used there.
    QHash<int, QByteArray> names = RecordListModel::roleNames();
    names.insert({{LabelRole, "label"},
                  {NameRole, "name"},
                  {FirstRatioRole, "firstRatio"},
                  {FirstTipRole, "firstTip"},
                  {FirstColourRole, "firstColour"},
                  {SecondRatioRole, "secondRatio"},
                  {SecondTipRole, "secondTip"},
                  {SecondColourRole, "secondColour"}});
    return names;
}
