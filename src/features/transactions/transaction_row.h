#pragma once

#include "records/transaction_model.h"

// One row of the transactions table: the record and the running balance after it, which counts every
// loaded record up to this one, whatever the filter.
struct TransactionRow {
    TransactionModel record;
    double balance = 0.0;

    bool operator==(const TransactionRow&) const = default;
};
