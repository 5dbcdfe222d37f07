#pragma once

#include "http/router.h"
#include "store/journal.h"
#include "store/ledger_totals.h"

#include <QDateTime>
#include <QJsonObject>
#include <optional>

// A transaction as clients send it and as the routes that write transactions store, journal and answer it.
struct TransactionInput {
    QString designation;
    QString observation;
    QString date;
    qint64 occurredMs;
    double amount;
    QString type;
    bool imprevu;
};

// Reads the members POST /transactions/ accepts; throws 422 naming the member at fault.
TransactionInput readTransaction(const QJsonObject& object);

// The required "date": the text as sent and the instant it denotes.
std::pair<QString, QDateTime> readDate(const QJsonObject& object);
// The required "transaction_type", "entree" or "sortie".
QString readType(const QJsonObject& object);

// The reply members in the order QJsonObject would sort them, so the text is what it always was. With a
// version, a "version" member at the end.
QByteArray transactionJson(qint64 id, const TransactionInput& t,
                           std::optional<qint64> version = std::nullopt);

// The values the journal compares, in the order a change is read: amount, category, date, kind, note,
// unforeseen.
JournalFields journalFields(const TransactionInput& t);

LedgerEntry ledgerEntry(const TransactionInput& t);

// The columns a write reads back to journal and un-count a record, in the order fromJournaledColumns()
// reads them.
inline constexpr auto journaledColumns =
    "designation, observation, date_text, amount, transaction_type, is_imprevu, occurred_ms";
TransactionInput fromJournaledColumns(const Row& row);
