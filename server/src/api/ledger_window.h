#pragma once

#include "http/router.h"
#include "store/ledger_totals.h"

#include <functional>

// How the transaction routes write a record: the columns they read and the JSON they make of them.
struct RecordFormat {
    QString columns;
    std::function<QByteArray(const Row&)> json;
};

// Whether GET /transactions/ asks for a window (any of from, to, category, imprevu, type, order,
// after, tz) rather than the bare page of skip and limit.
bool isWindowRequest(const Request& request);

// GET /transactions/ as a window: {"items": [...], "next": cursor or null}, the records the filter
// keeps in (date, id) order (reversed by order=-date), each with "balance", the running balance of
// all the user's records up to and including it. Keyset pagination: "after" names the last record
// of the previous window, so rows written meanwhile neither repeat nor hide others.
Response transactionWindow(Sql& sql, const Request& request, const Caller& caller,
                           const RecordFormat& format);

// The statement that reads a window, for the query-plan test: user, the instant and id the window
// starts after (before, newest first), the period's far end, the filter's values, then the limit.
QString windowQuery(const QString& columns, const LedgerFilter& filter, bool newestFirst);

// The filter of "category", "imprevu" and "type", shared by the windows and the totals.
LedgerFilter queryFilter(const Request& request);
