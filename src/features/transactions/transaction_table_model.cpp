/*
 * Answers a view's role requests one row at a time, formatting texts on demand from the stored
 * record, its balance and the current currency. roleNames() adds the QML names to those of the
 * base model, so a new role needs both an entry there and a case in data(). setCurrency() has to
 * announce the rows as changed, since the formatted texts are not stored.
 */
#include "transaction_table_model.h"

#include "format/currency_formatter.h"

QVariant TransactionTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TransactionRow& row = records().at(index.row());
    const Transaction& record = row.record;
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(record);
    case DateTextRole:
        return record.date().toString(QStringLiteral("dd/MM/yyyy"));
    case TimeTextRole:
        return record.date().toString(QStringLiteral("HH:mm"));
    case AmountTextRole:
        return (record.type() == TransactionType::Income ? QStringLiteral("+") : QStringLiteral("-")) +
               CurrencyFormatter::format(m_currency, record.amount());
    case BalanceTextRole:
        return CurrencyFormatter::format(m_currency, row.balance);
    case IsIncomeRole:
        return record.type() == TransactionType::Income;
    case BalanceNegativeRole:
        // Tested after rounding, so a balance that rounds to zero is not flagged negative.
        return CurrencyFormatter::rounded(m_currency, row.balance) < 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> TransactionTableModel::roleNames() const {
    QHash<int, QByteArray> names = RecordListModel::roleNames();
    names.insert({
        {DateTextRole, "dateText"},
        {TimeTextRole, "timeText"},
        {AmountTextRole, "amountText"},
        {BalanceTextRole, "balanceText"},
        {IsIncomeRole, "isIncome"},
        {BalanceNegativeRole, "balanceNegative"},
    });
    return names;
}

void TransactionTableModel::setCurrency(const QString& currency) {
    if (currency == m_currency)
        return;
    m_currency = currency;
    // Naming no roles marks them all as changed; an empty table has no last row to name.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}
