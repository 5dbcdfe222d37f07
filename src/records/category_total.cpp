/*
 * Turns the categories reply into totals kept in the reply's order; the first element that does
 * not decode abandons the whole list.
 */
#include "category_total.h"

#include "json/decode_error.h"
#include "json/json_fields.h"

#include <QJsonArray>

QList<CategoryTotal> CategoryTotal::listFromJson(const QJsonValue& json) {
    if (!json.isArray())
        throw DecodeError(QStringLiteral("The categories reply is not a list"));
    QList<CategoryTotal> totals;
    for (const QJsonValue& element : json.toArray()) {
        const QJsonObject object = JsonFields::objectElement(element);
        // An absent count becomes 0 and is no error, unlike the two members before it.
        totals.append({JsonFields::requiredString(object, QStringLiteral("category")),
                       JsonFields::requiredNumber(object, QStringLiteral("amount")),
                       int(JsonFields::number(object, QStringLiteral("count"), 0))});
    }
    return totals;
}
