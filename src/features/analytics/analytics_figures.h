#pragma once

#include "analytics_repository.h"
#include "features/common/ledger_filter.h"
#include "features/transactions/transactions_repository.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>

// Everything the analytics screen draws for one filter, as the server sums it.
struct AnalyticsFigures {
    // Income, expenses and the categories of the filter's records.
    TransactionSummary totals;
    // Every month of the period, oldest first: for "Tous", from the month of the oldest record kept
    // to today's month (or the month of the newest, when it is later).
    QList<MonthTotals> months;
    // The same months, counting the unforeseen records alone.
    QList<MonthTotals> unforeseenMonths;
    // The period's expenses by category, unforeseen ones left out as budgets leave them out.
    QList<CategoryTotal> spent;
};

// Reads the figures of `filter` at `now`. Throws the first failure; a repository gone meanwhile is
// one.
QCoro::Task<AnalyticsFigures> readAnalyticsFigures(QPointer<TransactionsRepository> transactions,
                                                   QPointer<AnalyticsRepository> analytics,
                                                   LedgerFilter filter, QDateTime now);
