#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// What one category adds up to over a period, as `/analytics/categories` answers it.
struct CategoryTotal {
    QString category;
    double amount = 0.0;
    int count = 0;

    // From a list of `{category, amount, count}`. Throws DecodeError when the reply is not a list or
    // an element lacks its category or amount.
    static QList<CategoryTotal> listFromJson(const QJsonValue& json);

    bool operator==(const CategoryTotal&) const = default;
};
