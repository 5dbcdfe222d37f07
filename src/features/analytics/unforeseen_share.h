#pragma once

#include "data/transaction_model.h"
#include "data/tx_period.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// How much of one month's spending was unforeseen.
struct MonthShare {
    // The first day of the month.
    QDate month;
    // Every expense of the month, unforeseen ones included.
    double expenses = 0.0;
    double unforeseen = 0.0;

    // unforeseen / expenses; none for a month without expenses, which has no share at all.
    std::optional<double> share() const;

    bool operator==(const MonthShare&) const = default;
};

// The share of unforeseen expenses in the expenses of each month of a period, and over the period.
struct UnforeseenShare {
    QList<MonthShare> months;
    double expenses = 0.0;
    double unforeseen = 0.0;

    std::optional<double> share() const;

    // Same months and category limit as the monthly trend. Only expenses count; an unforeseen
    // expense counts in both sums.
    static UnforeseenShare of(const QList<TransactionModel>& transactions, TxPeriod period,
                              const QString& category, const QDate& today);

    // The bar of a share on the trend's scale, where all of a month's spending is the tallest bar:
    // share × 140 + 4.
    static double barHeight(double share);
};
