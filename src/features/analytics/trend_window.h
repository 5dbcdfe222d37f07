#pragma once

#include "data/tx_period.h"

#include <QDate>
#include <optional>

// The calendar months a period covers on the analytics screen, counted back from today's month: the
// trend and the unforeseen share draw one bucket per month, oldest first.
struct TrendWindow {
    // How many months, hence how many buckets.
    int months = 12;
    // How many months before today's month the last bucket lies: 0 for a window that ends with the
    // current month, 1 for "Mois dernier".
    int lastMonthsAgo = 0;

    static TrendWindow of(TxPeriod period);

    // The bucket that holds `date` (year and month as given, in the date's own zone), or none when
    // that month lies in the future or outside the window.
    std::optional<int> bucketOf(const QDate& date, const QDate& today) const;
    // The first day of the month of bucket `index`.
    QDate monthOf(int index, const QDate& today) const;
};

// Whole calendar months from `date`'s month to `today`'s month; negative for a later month.
int monthsAgo(const QDate& date, const QDate& today);
