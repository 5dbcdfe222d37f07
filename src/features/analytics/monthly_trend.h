#pragma once

#include "data/transaction_model.h"
#include "data/tx_period.h"

#include <QDate>
#include <QList>
#include <QString>

// One bar of the monthly trend: a calendar month and the money that moved in it.
struct MonthAmount {
    // The first day of the month.
    QDate month;
    double amount = 0.0;

    bool operator==(const MonthAmount&) const = default;
};

namespace MonthlyTrend {
// The height of the tallest bar is `maxHeight` + `minHeight`; every bar is at least `minHeight`.
inline constexpr double maxHeight = 140.0;
inline constexpr double minHeight = 4.0;

// One bucket per month of the period's window, oldest first. Incomes and expenses alike add their
// magnitude to the bucket of their month; a non-empty `category` keeps only the transactions whose
// label equals it exactly.
QList<MonthAmount> fromTransactions(const QList<TransactionModel>& transactions, TxPeriod period,
                                    const QString& category, const QDate& today);

// The summary's monthly figures as they stand, whatever their number; the backend sends them oldest
// first with the current month last, so that is the month each one is given.
QList<MonthAmount> fromSummary(const QList<double>& monthly, const QDate& today);

// The largest amount, at least 0.
double largest(const QList<MonthAmount>& bars);

// value / max × 140 + 4, or 4 when max is 0. A negative value draws as 0 does.
double barHeight(double value, double max);
} // namespace MonthlyTrend
