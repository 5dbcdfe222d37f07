#pragma once

#include "transaction_row.h"
#include "ui/record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The rows of the transactions table, matched by id across refetches. The "record" role is the row's
// transaction; the texts a row shows are roles too, formatted only for the rows a view asks for.
class TransactionTableModel : public RecordListModel<TransactionRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum TextRole {
        DateTextRole = RecordRole + 1, // "dd/MM/yyyy", from the date's own value without conversion
        TimeTextRole,                  // "HH:mm"
        AmountTextRole,                // "-" or "+" and the amount in the currency
        BalanceTextRole,               // the running balance in the currency
        IsIncomeRole,
        BalanceNegativeRole,
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every amount text follows the user's currency.
    void setCurrency(const QString& currency);

protected:
    QString keyOf(const TransactionRow& row) const override { return row.record.id(); }

private:
    QString m_currency = QStringLiteral("Ar");
};
