#pragma once

#include "records/transaction.h"

// One row of the transactions table: the record and the running balance after it, which counts every
// loaded record up to this one, whatever the filter.
struct TransactionRow {
    Transaction record;
    double balance = 0.0;

    bool operator==(const TransactionRow&) const = default;
};
