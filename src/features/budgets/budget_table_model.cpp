/*
 * Extends the record list with one role whose value is computed from the record and the current
 * currency on each read, so nothing is stored per row.
 */
#include "budget_table_model.h"

void BudgetTableModel::setCurrency(const QString& currency) {
    if (currency == m_currency)
        return;
    m_currency = currency;
    // An empty model has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {LineRole});
}

QVariant BudgetTableModel::data(const QModelIndex& index, int role) const {
    if (role != LineRole)
        return RecordListModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(BudgetFigures::lineOf(records().at(index.row()), m_currency));
}

QHash<int, QByteArray> BudgetTableModel::roleNames() const {
    QHash<int, QByteArray> names = RecordListModel::roleNames();
    names.insert(LineRole, "line");
    return names;
}
