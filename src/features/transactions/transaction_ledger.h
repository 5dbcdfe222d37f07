#pragma once

#include "transaction_period.h"
#include "transaction_row.h"

#include <QList>
#include <QString>
#include <QStringList>

// The loaded transactions, ordered by date once per load, with the running balance after each record.
// A change of period or category then only walks the ordered list, which keeps it within one frame
// for ten thousand records.
class TransactionLedger {
public:
    // Orders by date, oldest first; records sharing a date keep the backend's order, so their
    // balances do not depend on the sort. The balance walks every record: income adds, expense
    // subtracts; a later record with the same id replaces an earlier one's balance.
    void setRecords(const QList<TransactionModel>& records);

    // The rows a period and category keep, oldest first. An empty category keeps every category;
    // otherwise the label must match exactly, letter case included.
    QList<TransactionRow> rows(TxPeriod period, const QString& category, const QDateTime& now) const;

    // Each distinct label in the order it first appears in the loaded list, the empty label included.
    const QStringList& categories() const { return m_categories; }

    // Income adds, expense subtracts.
    static double total(const QList<TransactionRow>& rows);

private:
    QList<TransactionRow> m_ordered;
    QList<qint64> m_instants;
    QStringList m_categories;
};
