#pragma once

#include "net/http_request.h"
#include "records/tx_period.h"

#include <QDateTime>
#include <QString>

// What a screen narrows the ledger to: a period and a category, as the query parameters of the
// server's windows, summaries and figures. The transactions and analytics screens share it.
struct LedgerFilter {
    TxPeriod period = TxPeriod::Last3Months;
    // Empty: every category; otherwise the label must match exactly, letter case included.
    QString category;

    // "from" and "to" as local wall-clock times (none for "Tous"), then "category" when one is chosen.
    QueryParams params(const QDateTime& now) const;
    // What the figures of the filter cover, for a line under them: "Cette année : du 1 janv. 2026 au
    // 31 déc. 2026, toutes catégories", "Tous : toutes les dates, catégorie Courses".
    QString scope(const QDateTime& now) const;
};
