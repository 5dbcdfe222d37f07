#include "share_bar_model.h"

int ShareBarModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_bars.size());
}

QVariant ShareBarModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ShareBar& bar = m_bars.at(index.row());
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
        return {};
    }
}

QHash<int, QByteArray> ShareBarModel::roleNames() const {
    return {{LabelRole, "label"},
            {NameRole, "name"},
            {ShownRole, "shown"},
            {RatioRole, "ratio"},
            {PercentRole, "percent"}};
}

void ShareBarModel::setBars(QList<ShareBar> bars) {
    if (bars == m_bars)
        return;
    if (bars.size() != m_bars.size()) {
        beginResetModel();
        m_bars = std::move(bars);
        endResetModel();
        return;
    }
    m_bars = std::move(bars);
    emit dataChanged(index(0), index(int(m_bars.size()) - 1));
}
