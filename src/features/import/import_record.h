#pragma once

#include "records/transaction_type.h"

#include <QDate>
#include <QString>

// One statement row as it is stored: what the budgets count it under, the bank's own words and the
// bank's identity of the row.
struct ImportRecord {
    QDate date;
    // The label the bank wrote, which the duplicate check compares too.
    QString bankLabel;
    QString designation;
    QString observation;
    // Magnitude; the kind carries the direction.
    double amount = 0;
    TransactionType type = TransactionType::Expense;
    QString importId;
};
