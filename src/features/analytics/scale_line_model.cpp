/*
 * Turns a chart scale into rows a QML view can read: setScale computes each ratio and formats each
 * amount once, and data only hands out what was stored.
 */
#include "scale_line_model.h"

#include "format/currency_formatter.h"

int ScaleLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ScaleLineModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Line& line = m_lines.at(index.row());
    switch (role) {
    case RatioRole:
        return line.ratio;
    case AmountRole:
        return line.amount;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScaleLineModel::roleNames() const {
    return {{RatioRole, "ratio"}, {AmountRole, "amount"}};
}

void ScaleLineModel::setScale(const ChartScale& scale, const QString& currency) {
    QList<Line> next;
    next.reserve(scale.lines.size());
    for (double value : scale.lines)
        next.append({scale.ratio(value), CurrencyFormatter::format(currency, value)});
    // A recomputation that lands on the same scale keeps the gridlines' items.
    if (next == m_lines)
        return;
    // Reached for a new currency on the same scale too, since the formatted amounts are part of
    // the comparison. The number of lines may change, so the swap has to sit between these two
    // calls.
    beginResetModel();
    m_lines = std::move(next);
    endResetModel();
}
