/*
 * Turns the trend reply into one row per element, in the reply's order; a bad element throws and
 * discards the rows before it.
 */
#include "month_totals.h"

#include "json/decode_error.h"
#include "json/json_fields.h"

#include <QJsonArray>

QList<MonthTotals> MonthTotals::listFromJson(const QJsonValue& json) {
    if (!json.isArray())
        throw DecodeError(QStringLiteral("The trend reply is not a list"));
    QList<MonthTotals> months;
    for (const QJsonValue& element : json.toArray()) {
        const QJsonObject object = JsonFields::objectElement(element);
        const QString name = JsonFields::requiredString(object, QStringLiteral("month"));
        // Adding a day lets the date parser check the month: "2024-02" becomes 1 February 2024,
        // while "2024-13" gives an invalid date and throws.
        const QDate month = QDate::fromString(name + QStringLiteral("-01"), Qt::ISODate);
        if (!month.isValid())
            throw DecodeError(QStringLiteral("The trend names the month \"%1\"").arg(name));
        months.append({month, JsonFields::requiredNumber(object, QStringLiteral("income")),
                       JsonFields::requiredNumber(object, QStringLiteral("expenses"))});
    }
    return months;
}
