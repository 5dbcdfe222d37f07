#pragma once

#include "data/tx_period.h"
#include "services/http/http_request.h"

#include <QDateTime>
#include <QString>

// What the transactions screen narrows the ledger to: a period and a category, as the query
// parameters of the server's windows and summary.
struct TransactionFilter {
    TxPeriod period = TxPeriod::Last3Months;
    // Empty: every category; otherwise the label must match exactly, letter case included.
    QString category;

    // "from" and "to" as local wall-clock times (none for "Tout"), then "category" when one is chosen.
    QueryParams params(const QDateTime& now) const;
};
