#pragma once

#include <QDate>
#include <QJsonValue>
#include <QList>

// What came in and went out in one calendar month, as `/analytics/trend` answers it.
struct MonthTotals {
    // The first day of the month.
    QDate month;
    double income = 0.0;
    double expenses = 0.0;

    // From a list of `{month: "YYYY-MM", income, expenses}`. Throws DecodeError when the reply is not
    // a list, or an element lacks a number or names no month.
    static QList<MonthTotals> listFromJson(const QJsonValue& json);

    bool operator==(const MonthTotals&) const = default;
};
