#include "bar_pair_model.h"

int BarPairModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_pairs.size());
}

QVariant BarPairModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const BarPair& pair = m_pairs.at(index.row());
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
        return {};
    }
}

QHash<int, QByteArray> BarPairModel::roleNames() const {
    return {{LabelRole, "label"},
            {NameRole, "name"},
            {FirstRatioRole, "firstRatio"},
            {FirstTipRole, "firstTip"},
            {FirstColourRole, "firstColour"},
            {SecondRatioRole, "secondRatio"},
            {SecondTipRole, "secondTip"},
            {SecondColourRole, "secondColour"}};
}

void BarPairModel::setPairs(QList<BarPair> pairs) {
    if (pairs == m_pairs)
        return;
    if (pairs.size() != m_pairs.size()) {
        beginResetModel();
        m_pairs = std::move(pairs);
        endResetModel();
        return;
    }
    m_pairs = std::move(pairs);
    emit dataChanged(index(0), index(int(m_pairs.size()) - 1));
}
