/*
 * Builds a transaction from the backend's JSON. fromJson reads the members into locals before
 * constructing, so an error leaves nothing half filled. The constructor takes no version:
 * withVersion adds it afterwards, from the body here and from the ETag in changedRecord.
 */
#include "transaction.h"

#include "json/json_fields.h"

Transaction::Transaction(QString id, QString category, QString note, IsoDateTime date, double amount,
                         TransactionType type, bool isImprevu)
    : m_id(std::move(id))
    , m_category(std::move(category))
    , m_note(std::move(note))
    , m_date(std::move(date))
    , m_amount(amount)
    , m_type(type)
    , m_isImprevu(isImprevu) {}

namespace {
// The first of two spellings that is present; the empty text when neither is.
QString eitherString(const QJsonObject& json, const QString& first, const QString& second) {
    using namespace JsonFields;
    // Once present, the first spelling decides: a wrong type there throws instead of falling back
    // to the second.
    if (!isAbsent(json, first))
        return requiredString(json, first);
    return string(json, second, QString());
}
} // namespace

Transaction Transaction::fromJson(const QJsonObject& json) {
    using namespace JsonFields;
    QString id = idText(json, QStringLiteral("id"));
    QString category = eitherString(json, QStringLiteral("designation"), QStringLiteral("category"));
    QString note = eitherString(json, QStringLiteral("observation"), QStringLiteral("note"));
    IsoDateTime date = IsoDateTime::parse(requiredString(json, QStringLiteral("date")));
    const double amount = requiredNumber(json, QStringLiteral("amount"));
    const QJsonValue wireType = json.value(QStringLiteral("transaction_type"));
    // A type that is missing or not text is passed on as an empty text, which fromWire reads as an
    // expense.
    const TransactionType type =
        TransactionTypes::fromWire(wireType.isString() ? wireType.toString() : QString());
    const bool isImprevu = boolean(json, QStringLiteral("isImprevu"), false);
    return Transaction(std::move(id), std::move(category), std::move(note), std::move(date), amount, type,
                       isImprevu)
        .withVersion(qint64(number(json, QStringLiteral("version"), 0.0)));
}

// Returns a changed copy and leaves this record as it was, so a caller must use the result.
Transaction Transaction::withVersion(qint64 version) const {
    Transaction copy = *this;
    copy.m_version = version;
    return copy;
}
