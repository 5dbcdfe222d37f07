/*
 * Adds the rows of a bank statement in batches under one import, tells beforehand which rows are
 * stored already, and undoes an import. The handlers that take a body check all of it before they
 * reach the database, so one refused record refuses the whole request. A batch then claims its
 * idempotency key, opens its transaction, writes its rows, updates the ledger totals and the
 * journal, and completes the key before the commit. The undo deletes the rows and updates the same
 * totals and journal. The two meet in "undone_ms": once it is set, the import takes no more rows.
 */
#include "import_routes.h"

#include "http/dates.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/request_params.h"
#include "store/idempotency.h"
#include "store/import_check.h"
#include "store/journal.h"
#include "store/ledger_totals.h"
#include "store/sql_dialect.h"
#include "transaction_record.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Holds for a batch and for a check alike. A longer statement goes in several batches, the later
// ones naming the import that the first one started.
constexpr qsizetype maxRows = 1000;
constexpr qsizetype maxImportIdLength = 255;
constexpr qsizetype maxDesignations = 10;

// The records of a list member, each read by `read`; a record refused is named by its place, as in
// "transactions[12].amount: ...".
template <typename Read> auto readRecords(const QJsonObject& body, const QString& key, Read read) {
    const QJsonValue list = body.value(key);
    if (!list.isArray())
        rejectMember(key, QStringLiteral("'%1' must be an array").arg(key));
    const QJsonArray array = list.toArray();
    // Empty lists are refused too, so no import is started without a row.
    if (array.isEmpty() || array.size() > maxRows)
        rejectMember(key, QStringLiteral("'%1' must hold 1 to %2 records").arg(key).arg(maxRows));
    // The element type is whatever `read` returns; decltype does not call it.
    QList<decltype(read(QJsonObject()))> records;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString place = QStringLiteral("%1[%2]").arg(key).arg(i);
        if (!array[i].isObject())
            throw HttpError{Status::UnprocessableEntity, place + QStringLiteral(": must be an object")};
        // Only MemberError gets the record's place put before it; any other exception from `read`
        // leaves this loop unchanged.
        try {
            records.append(read(array[i].toObject()));
        } catch (const MemberError& error) {
            throw HttpError{Status::UnprocessableEntity,
                            QStringLiteral("%1.%2: %3").arg(place, error.member, error.detail)};
        }
    }
    return records;
}

// "import_id": the bank's identity of a row, 1 to 255 visible characters; empty when absent.
QString readImportId(const QJsonObject& object) {
    const QJsonValue value = object.value("import_id");
    if (value.isUndefined() || value.isNull())
        return {};
    // A value that is not a string becomes the empty string, which the test below refuses.
    const QString id = value.isString() ? value.toString() : QString();
    // Inner spaces are refused as well, and so are format characters such as the zero-width space
    // U+200B. For an empty string all_of is true, hence the separate isEmpty() below. size()
    // counts UTF-16 units, so a character outside the basic plane takes two of the 255.
    const bool visible = std::all_of(id.begin(), id.end(), [](QChar c) {
        return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    });
    if (id.isEmpty() || id.size() > maxImportIdLength || !visible)
        rejectMember("import_id",
                     QStringLiteral("'import_id' must be 1 to %1 visible characters").arg(maxImportIdLength));
    return id;
}

// The bank's identity stays beside the transaction because the reply and the ledger entry are made
// from the transaction alone.
struct BatchRecord {
    TransactionInput transaction;
    QString importId;
};

// An import's row: what a reply and its journal entry say about it.
struct Import {
    qint64 id;
    QString source;
    qint64 createdMs;
    qint64 count;
};

// Starts an import of `rows` rows.
Import startImport(Sql& sql, const Caller& caller, const QString& source, qint64 rows) {
    // One reading of the clock serves both the row and the reply, so "created_at" matches what is
    // stored.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 id = sql.value("INSERT INTO imports (user_id, source, created_ms, row_count) "
                                "VALUES (?, ?, ?, ?) RETURNING id",
                                {caller.userId, source, now, rows})
                          .toLongLong();
    return {id, source, now, rows};
}

// Shared by a second undo and by a batch that comes after the undo, so both get the same 409.
[[noreturn]] void alreadyUndone() {
    throw HttpError{Status::Conflict, QStringLiteral("Cet import a déjà été annulé.")};
}

// Adds `rows` rows to the user's import `id`, which must not be undone.
Import joinImport(Sql& sql, const Caller& caller, qint64 id, qint64 rows) {
    // The test and the increment are one statement, so an undo cannot come between them. The count
    // returned includes this batch: 250 rows joining an import of 1000 give 1250.
    const std::optional<Row> joined =
        sql.row("UPDATE imports SET row_count = row_count + ? WHERE id = ? AND user_id = ? "
                "AND undone_ms IS NULL RETURNING source, created_ms, row_count",
                {rows, id, caller.userId});
    if (joined)
        return {id, joined->at(0).toString(), joined->at(1).toLongLong(), joined->at(2).toLongLong()};
    // Nothing was updated, so the import is either undone or not this user's. Another user's
    // import is answered like one that does not exist.
    if (sql.row("SELECT 1 FROM imports WHERE id = ? AND user_id = ?", {id, caller.userId}))
        alreadyUndone();
    throw notFound();
}

Response addBatch(Sql& sql, const Request& request, const Caller& caller) {
    const QJsonObject body = parseJsonObject(request.body);
    const QList<BatchRecord> records = readRecords(body, "transactions", [](const QJsonObject& object) {
        return BatchRecord{readTransaction(object), readImportId(object)};
    });
    std::optional<qint64> joined;
    if (const QJsonValue value = body.value("import"); !value.isUndefined() && !value.isNull()) {
        // JSON numbers are doubles. For 2.5 toInteger() gives 0, which differs from 2.5, so a
        // fraction is refused, while 12.0 passes as 12.
        if (!value.isDouble() || value.toDouble() < 1 || value.toDouble() != double(value.toInteger()))
            rejectMember("import", QStringLiteral("'import' must be the id of an import"));
        joined = value.toInteger();
    }
    // A batch joining an import keeps that import's source.
    const QString source = joined ? QString() : requiredString(body, "source");

    // Claimed only after the body has been read, so a malformed request is refused before it
    // reaches the key. A repeat gets the earlier reply and adds no rows.
    IdempotentCreate once(sql, request, userScope(caller.userId), body);
    if (std::optional<Response> earlier = once.claim())
        return *earlier;
    WriteTransaction transaction(sql);
    const Import import = joined ? joinImport(sql, caller, *joined, records.size())
                                 : startImport(sql, caller, source, records.size());
    QList<LedgerEntry> added;
    QByteArray items;
    for (const auto& [t, importId] : records) {
        // A missing import id is bound as a null of string type, so rows without a bank identity
        // do not all share the same empty text. The rows go in one by one in the request's order,
        // and "items" keeps that order.
        const qint64 id =
            sql.value("INSERT INTO transactions (user_id, designation, observation, date_text, occurred_ms, "
                      "amount, transaction_type, is_imprevu, import_id, import_batch) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                      {caller.userId, t.designation, t.observation, t.date, t.occurredMs, t.amount, t.type,
                       int(t.imprevu),
                       importId.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(importId),
                       import.id})
                .toLongLong();
        added.append(ledgerEntry(t));
        items += (items.isEmpty() ? "" : ",") + transactionJson(id, t);
    }
    // Called once for the whole batch, with nothing removed, and inside the transaction, so the
    // totals do not part from the rows if a later step throws.
    ledgerChanged(sql, caller.userId, {}, added);
    // The count is the import's running total, not the size of this batch.
    recordImport(sql, caller, import.id, import.source, import.count);
    const QJsonObject importJson{{"id", import.id},
                                 {"source", import.source},
                                 {"count", import.count},
                                 {"created_at", isoUtc(import.createdMs)}};
    const Response created{Status::Created,
                           "{\"import\":" + QJsonDocument(importJson).toJson(QJsonDocument::Compact) +
                               ",\"items\":[" + items + "]}",
                           {}};
    // Must come before the commit: the stored reply and the rows it describes then become lasting
    // together.
    once.complete(created);
    transaction.commit();
    return created;
}

Response checkImport(Sql& sql, const Request& request, const Caller& caller) {
    const QTimeZone zone = queryZone(request);
    const QJsonObject body = parseJsonObject(request.body);
    const QList<ImportCandidate> candidates =
        readRecords(body, "transactions", [&zone](const QJsonObject& object) {
            const QDateTime when = readDate(object).second;
            const double amount = requiredNumber(object, "amount");
            const QString type = readType(object);
            const QJsonValue list = object.value("designations");
            if (!list.isArray() || list.toArray().size() > maxDesignations)
                rejectMember("designations", QStringLiteral("'designations' must be an array of at most %1 "
                                                            "strings")
                                                 .arg(maxDesignations));
            QStringList designations;
            for (const QJsonValue& designation : list.toArray()) {
                if (!designation.isString())
                    rejectMember("designations", QStringLiteral("'designations' must hold strings"));
                designations.append(designation.toString());
            }
            // The candidate's span is the client's calendar day, not 24 hours around the instant.
            // For a zone at UTC+1, 23:30 UTC on 1 March falls on 2 March, so the span runs from
            // 23:00 UTC on 1 March to 23:00 UTC on 2 March. Adding the day before taking
            // startOfDay keeps days of 23 or 25 hours right when the clocks change.
            const QDate day = when.toTimeZone(zone).date();
            return ImportCandidate{readImportId(object),
                                   day.startOfDay(zone).toMSecsSinceEpoch(),
                                   day.addDays(1).startOfDay(zone).toMSecsSinceEpoch(),
                                   amount,
                                   type,
                                   designations};
        });
    // The reply names rows by their place in the request's list, counted from 0.
    QJsonArray duplicates;
    for (const qsizetype index : storedAlready(sql, caller.userId, candidates))
        duplicates.append(qint64(index));
    return jsonResponse(QJsonObject{{"duplicates", duplicates}});
}

Response undoImport(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 id = pathId(request);
    WriteTransaction transaction(sql);
    // Read inside the transaction and with the dialect's lock, so that the test of "undone_ms"
    // still holds when the rows are deleted below.
    const std::optional<Row> import =
        sql.row("SELECT source, row_count, undone_ms FROM imports WHERE id = ? AND user_id = ?" +
                    lockedForUpdate(sql),
                {id, caller.userId});
    if (!import)
        throw notFound();
    if (!import->at(2).isNull())
        alreadyUndone();
    // Rows edited since go too; rows already deleted stay in the trash.
    QList<LedgerEntry> removed;
    // The delete returns the rows as they stood at that moment, edits included, so the totals lose
    // exactly what the ledger held.
    for (const Row& row : sql.rows(
             QStringLiteral("DELETE FROM transactions WHERE user_id = ? AND import_batch = ? RETURNING %1")
                 .arg(journaledColumns),
             {caller.userId, id}))
        removed.append(ledgerEntry(fromJournaledColumns(row)));
    ledgerChanged(sql, caller.userId, removed, {});
    // The import's row is kept and marked: the mark is what refuses a second undo or a late batch.
    sql.exec("UPDATE imports SET undone_ms = ? WHERE id = ?", {QDateTime::currentMSecsSinceEpoch(), id});
    // The journal gets the number of rows imported, the reply the number deleted now: with 100
    // imported and 3 deleted since, 100 and 97.
    recordImportUndone(sql, caller, id, import->at(0).toString(), import->at(1).toLongLong());
    transaction.commit();
    return jsonResponse(QJsonObject{{"id", id}, {"removed", qint64(removed.size())}});
}

} // namespace

void addImportRoutes(Router& router) {
    router.addForUser(Method::Post, "/transactions/batch", addBatch);
    router.setBodyLimit(Method::Post, "/transactions/batch", batchBodyBytes);
    router.addForUser(Method::Post, "/transactions/import-check", checkImport);
    router.setBodyLimit(Method::Post, "/transactions/import-check", batchBodyBytes);
    router.addForUser(Method::Delete, "/imports/{}", undoImport);
}
