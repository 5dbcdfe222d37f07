/*
 * Converts a transaction between its forms: client JSON, database row, reply text, journal fields
 * and ledger entry. TransactionInput is the hub: readTransaction() fills it from a request,
 * fromJournaledColumns() from a stored row, and the output functions only read it. Validation
 * happens on the way in from JSON; a row read back is taken as it stands.
 */
#include "transaction_record.h"

#include "http/dates.h"
#include "http/json_input.h"
#include "http/json_text.h"

TransactionInput readTransaction(const QJsonObject& object) {
    TransactionInput input;
    input.designation = requiredString(object, "designation");
    input.observation = optionalString(object, "observation", TextKind::Note);
    // Both forms are kept: the text is echoed to the client as sent, the milliseconds are what
    // queries sort and compare.
    const auto [date, when] = readDate(object);
    input.date = date;
    input.occurredMs = when.toMSecsSinceEpoch();
    input.amount = requiredNumber(object, "amount");
    input.type = readType(object);
    input.imprevu = optionalBool(object, "isImprevu");
    if (input.amount < 0)
        rejectMember("amount",
                     QStringLiteral("'amount' must not be negative; 'transaction_type' gives the direction"));
    return input;
}

std::pair<QString, QDateTime> readDate(const QJsonObject& object) {
    const QString text = requiredString(object, "date");
    const std::optional<QDateTime> when = parseClientDate(text);
    // rejectMember() has to throw here, since the return below dereferences the optional.
    if (!when)
        rejectMember("date", QStringLiteral("'date' must be an ISO 8601 date"));
    return {text, *when};
}

QString readType(const QJsonObject& object) {
    const QString type = requiredString(object, "transaction_type");
    if (type != QLatin1String("entree") && type != QLatin1String("sortie"))
        rejectMember("transaction_type",
                     QStringLiteral("'transaction_type' must be \"entree\" or \"sortie\""));
    return type;
}

QByteArray transactionJson(qint64 id, const TransactionInput& t, std::optional<qint64> version) {
    QByteArray out = "{\"amount\":";
    appendJsonNumber(out, t.amount);
    out += ",\"date\":";
    appendJsonString(out, t.date);
    out += ",\"designation\":";
    appendJsonString(out, t.designation);
    out += ",\"id\":";
    appendJsonNumber(out, id);
    out += ",\"isImprevu\":";
    appendJsonBool(out, t.imprevu);
    out += ",\"observation\":";
    appendJsonString(out, t.observation);
    out += ",\"transaction_type\":";
    appendJsonString(out, t.type);
    if (version) {
        out += ",\"version\":";
        appendJsonNumber(out, *version);
    }
    return out + '}';
}

JournalFields journalFields(const TransactionInput& t) {
    return {{"amount", t.amount},         {"designation", t.designation}, {"date", t.date},
            {"transaction_type", t.type}, {"observation", t.observation}, {"isImprevu", t.imprevu}};
}

LedgerEntry ledgerEntry(const TransactionInput& t) {
    return {t.occurredMs, t.designation, t.type, t.imprevu, t.amount};
}

// The braces follow TransactionInput's member order, not the column order: occurredMs is the
// fourth member but column 6, so amount, type and imprevu come from columns 3 to 5. A change to
// journaledColumns must be matched here.
TransactionInput fromJournaledColumns(const Row& row) {
    return {row[0].toString(), row[1].toString(), row[2].toString(),  row[6].toLongLong(),
            row[3].toDouble(), row[4].toString(), row[5].toInt() != 0};
}
