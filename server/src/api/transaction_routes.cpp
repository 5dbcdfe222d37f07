/*
 * Serves the transaction routes and puts trashed transactions back. Each write keeps three things
 * in step inside one database transaction: the row, its journal entry and the ledger totals, which
 * ledgerChanged() learns of as an entry before and an entry after, either one absent for a
 * creation or a deletion. Versions guard update and delete through If-Match, and single-record
 * replies carry the version as their ETag. Deletion stores the record as JSON in the trash, and
 * restoreTransaction() reads that same JSON, so the two must agree on its member names.
 */
#include "transaction_routes.h"

#include "http/dates.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/json_text.h"
#include "http/request_params.h"
#include "ledger_window.h"
#include "record_version.h"
#include "store/idempotency.h"
#include "store/journal.h"
#include "store/ledger_totals.h"
#include "store/sql_dialect.h"
#include "store/trash.h"
#include "transaction_record.h"

#include <QJsonDocument>

namespace {

constexpr qint64 maxPageSize = 100;

// What a reply is made of, in the order rowJson() reads it.
constexpr auto replyColumns =
    "id, designation, observation, date_text, amount, transaction_type, is_imprevu, version";

// Indexes follow replyColumns. The 0 stands in for occurredMs, which replyColumns does not select
// and transactionJson() does not write.
QByteArray rowJson(const Row& row, bool withVersion) {
    return transactionJson(row[0].toLongLong(),
                           {row[1].toString(), row[2].toString(), row[3].toString(), 0, row[4].toDouble(),
                            row[5].toString(), row[6].toInt() != 0},
                           withVersion ? std::optional(row[7].toLongLong()) : std::nullopt);
}

Response list(Sql& sql, const Request& request, const Caller& caller) {
    const bool withVersions = wantsVersionMembers(request);
    if (isWindowRequest(request))
        return transactionWindow(sql, request, caller, {replyColumns, [withVersions](const Row& row) {
                                                            return rowJson(row, withVersions);
                                                        }});
    const qint64 skip = queryCount(request, "skip", 0);
    // A larger limit is lowered without an error: limit=500 returns at most 100 records.
    const qint64 limit = std::min(queryCount(request, "limit", maxPageSize), maxPageSize);
    QByteArray page = "[";
    // Equal occurred_ms values are ordered by id, so that skip counts through a fixed order and
    // records of the same instant do not shift between pages.
    const QList<Row> rows = sql.rows(QStringLiteral("SELECT %1 FROM transactions WHERE user_id = ? "
                                                    "ORDER BY occurred_ms DESC, id DESC LIMIT ? OFFSET ?")
                                         .arg(replyColumns),
                                     {caller.userId, limit, skip});
    for (const Row& row : rows) {
        // The opening bracket is one character, so a longer page already holds a record and needs
        // a comma first.
        if (page.size() > 1)
            page += ',';
        page += rowJson(row, withVersions);
    }
    return {Status::Ok, page + ']', {}};
}

Response item(Sql& sql, const Request& request, const Caller& caller) {
    const std::optional<Row> row =
        sql.row(QStringLiteral("SELECT %1 FROM transactions WHERE id = ? AND user_id = ?").arg(replyColumns),
                {pathId(request), caller.userId});
    if (!row)
        throw notFound();
    // The version travels in the ETag even though the body leaves it out.
    return withEntityTag({Status::Ok, rowJson(*row, false), {}}, row->at(7).toLongLong());
}

Response create(Sql& sql, const Request& request, const Caller& caller) {
    // Validation comes before the idempotency claim, so a malformed body is rejected without
    // claiming anything.
    const TransactionInput t = readTransaction(parseJsonObject(request.body));
    IdempotentCreate once(sql, request, userScope(caller.userId), parseJsonObject(request.body));
    // An earlier reply is returned as it was, before any insert, journal entry or ledger change.
    if (std::optional<Response> earlier = once.claim())
        return *earlier;
    WriteTransaction transaction(sql);
    const qint64 id = sql.value("INSERT INTO transactions (user_id, designation, observation, date_text, "
                                "occurred_ms, amount, transaction_type, is_imprevu) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                                {caller.userId, t.designation, t.observation, t.date, t.occurredMs, t.amount,
                                 t.type, int(t.imprevu)})
                          .toLongLong();
    recordInJournal(sql, caller, JournalAction::Create, JournalSubject::Transaction, t.designation, t.amount);
    ledgerChanged(sql, caller.userId, std::nullopt, ledgerEntry(t));
    // The INSERT names no version, so the 1 in this tag has to equal the value the column starts
    // with.
    const Response created = withEntityTag({Status::Created, transactionJson(id, t), {}}, 1);
    // complete() comes before commit(), so whatever it writes through sql takes effect together
    // with the new row or not at all.
    once.complete(created);
    transaction.commit();
    return created;
}

Response update(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    const TransactionInput t = readTransaction(parseJsonObject(request.body));
    WriteTransaction transaction(sql);
    // Reading the row inside the write transaction, with lockedForUpdate() appended, ties the
    // If-Match check to the same version the UPDATE increments. The old values are also needed
    // afterwards, for the journal's differences and the ledger.
    const std::optional<Row> before =
        sql.row(QStringLiteral("SELECT %1, version FROM transactions WHERE id = ? AND user_id = ?")
                        .arg(journaledColumns) +
                    lockedForUpdate(sql),
                {id, caller.userId});
    if (!before)
        throw notFound();
    // journaledColumns fills indexes 0 to 6, so the version selected after it is column 7.
    const qint64 version = before->at(7).toLongLong();
    // Nothing has been written yet at this point; the 412 carries the stored record, not the one
    // the client sent.
    if (!ifMatchAllows(request, version))
        return preconditionFailed(transactionJson(id, fromJournaledColumns(*before)), version);
    sql.exec("UPDATE transactions SET designation = ?, observation = ?, date_text = ?, occurred_ms = ?, "
             "amount = ?, transaction_type = ?, is_imprevu = ?, version = version + 1 WHERE id = ? AND "
             "user_id = ?",
             {t.designation, t.observation, t.date, t.occurredMs, t.amount, t.type, int(t.imprevu), id,
              caller.userId});
    recordInJournal(sql, caller, JournalAction::Update, JournalSubject::Transaction, t.designation, t.amount,
                    changedFields(journalFields(fromJournaledColumns(*before)), journalFields(t)));
    // The old entry is passed along with the new one because an update can change the date,
    // amount, type or designation, and the totals must drop the former as they take in the latter.
    ledgerChanged(sql, caller.userId, ledgerEntry(fromJournaledColumns(*before)), ledgerEntry(t));
    transaction.commit();
    return withEntityTag({Status::Ok, transactionJson(id, t), {}}, version + 1);
}

Response removeTransaction(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    WriteTransaction transaction(sql);
    // Deleting first and checking afterwards gets the row's last contents in one statement.
    // Columns 0 to 6 are journaledColumns, then version is 7, import_id 8 and import_batch 9.
    const std::optional<Row> removed =
        sql.row(QStringLiteral("DELETE FROM transactions WHERE id = ? AND user_id = ? "
                               "RETURNING %1, version, import_id, import_batch")
                    .arg(journaledColumns),
                {id, caller.userId});
    if (!removed)
        throw notFound();
    const TransactionInput t = fromJournaledColumns(*removed);
    const qint64 version = removed->at(7).toLongLong();
    // Returning without commit rolls the deletion back.
    if (!ifMatchAllows(request, version))
        return preconditionFailed(transactionJson(id, t), version);
    recordInJournal(sql, caller, JournalAction::Delete, JournalSubject::Transaction, t.designation, t.amount,
                    deletedFields(journalFields(t)));
    ledgerChanged(sql, caller.userId, ledgerEntry(t), std::nullopt);
    // The trash record is the reply's JSON plus what the reply lacks. occurred_ms is stored
    // because restoreTransaction() takes the instant from it and does not parse the date text
    // again.
    QJsonObject trashed = QJsonDocument::fromJson(transactionJson(id, t, version)).object();
    trashed.insert("occurred_ms", t.occurredMs);
    // An imported row keeps its import: a second import still finds it once restored.
    if (!removed->at(8).isNull())
        trashed.insert("import_id", removed->at(8).toString());
    // A null column leaves its member out, and restoreTransaction() turns the missing member back
    // into a null.
    if (!removed->at(9).isNull())
        trashed.insert("import_batch", removed->at(9).toLongLong());
    putInTrash(sql, caller.userId, trashedTransaction, id, trashed);
    transaction.commit();
    return noContent();
}

} // namespace

// Rebuilds the row from the JSON removeTransaction() stored, without the checks of
// readTransaction(). It opens and commits no transaction itself: the caller must hold one, so that
// taking the record from the trash and inserting it succeed or fail together.
Response restoreTransaction(Sql& sql, const Caller& caller, qint64 id, const QJsonObject& record) {
    const TransactionInput t{record["designation"].toString(), record["observation"].toString(),
                             record["date"].toString(),        record["occurred_ms"].toInteger(),
                             record["amount"].toDouble(),      record["transaction_type"].toString(),
                             record["isImprevu"].toBool()};
    // A record deleted at version 4 returns as version 5, so a client still holding the tag "4"
    // gets a 412 instead of overwriting the restored record.
    const qint64 version = record["version"].toInteger() + 1;
    const QJsonValue importId = record["import_id"];
    const QJsonValue importBatch = record["import_batch"];
    // The INSERT gives the old id explicitly, so links to the transaction work again. A missing
    // import member is bound as a null that still has its column's type.
    sql.exec(
        "INSERT INTO transactions (id, user_id, designation, observation, date_text, occurred_ms, amount, "
        "transaction_type, is_imprevu, version, import_id, import_batch) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, caller.userId, t.designation, t.observation, t.date, t.occurredMs, t.amount, t.type,
         int(t.imprevu), version,
         importId.isString() ? QVariant(importId.toString()) : QVariant(QMetaType(QMetaType::QString)),
         importBatch.isDouble() ? QVariant(importBatch.toInteger())
                                : QVariant(QMetaType(QMetaType::LongLong))});
    recordInJournal(sql, caller, JournalAction::Restore, JournalSubject::Transaction, t.designation, t.amount,
                    restoredFields(journalFields(t)));
    ledgerChanged(sql, caller.userId, std::nullopt, ledgerEntry(t));
    return withEntityTag({Status::Ok, transactionJson(id, t), {}}, version);
}

void addTransactionRoutes(Router& router) {
    router.addForUser(Method::Get, "/transactions/", list);
    router.addForUser(Method::Post, "/transactions/", create);
    router.addForUser(Method::Get, "/transactions/{}", item);
    router.addForUser(Method::Put, "/transactions/{}", update);
    router.addForUser(Method::Delete, "/transactions/{}", removeTransaction);
}
