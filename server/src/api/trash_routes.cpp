/*
 * Lists, restores and erases deleted records of two kinds, transactions and budgets. Restoring and
 * erasing both begin with takeFromTrash(), which hands over the stored JSON or nothing. Restoring
 * then passes that JSON to the routes of its kind, which recreate the record, while erasing drops
 * it. Both commit only at the end, so an exception on the way leaves the trash as it was.
 */
#include "trash_routes.h"

#include "budget_routes.h"
#include "http/dates.h"
#include "http/http_error.h"
#include "http/request_params.h"
#include "keyset_page.h"
#include "store/trash.h"
#include "transaction_routes.h"

#include <QJsonDocument>

namespace {

// The kind named by the path; any other text is a record that does not exist.
QString pathKind(const Request& request) {
    // In the paths with a kind, capture 0 is the kind and capture 1 the id, hence the 1 given to
    // pathId() below.
    const QString kind = request.captures.value(0);
    if (kind != QLatin1String(trashedTransaction) && kind != QLatin1String(trashedBudget))
        throw notFound();
    return kind;
}

// The record as its GET answered before the deletion: what restoring alone needs stays out.
QJsonObject itemJson(const Row& row) {
    // Row columns are those of trashPageQuery(): 1 is the kind, 2 the id, 3 the record's JSON text
    // and 4 the deletion time in milliseconds.
    QJsonObject record = QJsonDocument::fromJson(row[3].toString().toUtf8()).object();
    record.remove("version");
    record.remove("occurred_ms");
    record.remove("import_id");
    record.remove("import_batch");
    return {{"kind", row[1].toString()},
            {"id", row[2].toLongLong()},
            {"deleted_at", isoUtc(row[4].toLongLong())},
            {"record", record}};
}

Response restore(Sql& sql, const Request& request, const Caller& caller) {
    const QString kind = pathKind(request);
    const qint64 id = pathId(request, 1);
    WriteTransaction transaction(sql);
    const std::optional<QJsonObject> record = takeFromTrash(sql, caller.userId, kind, id);
    if (!record)
        throw notFound();
    // pathKind() lets only two kinds through, so whatever is not a transaction is a budget. Both
    // functions work inside the transaction opened above.
    const Response restored = kind == QLatin1String(trashedTransaction)
                                  ? restoreTransaction(sql, caller, id, *record)
                                  : restoreBudget(sql, caller, id, *record);
    transaction.commit();
    return restored;
}

Response eraseForGood(Sql& sql, const Request& request, const Caller& caller) {
    const QString kind = pathKind(request);
    const qint64 id = pathId(request, 1);
    WriteTransaction transaction(sql);
    // Taking the record out and discarding the result is the whole erasure.
    if (!takeFromTrash(sql, caller.userId, kind, id))
        throw notFound();
    transaction.commit();
    return noContent();
}

} // namespace

void addTrashRoutes(Router& router) {
    router.addForUser(Method::Get, "/trash/", [](Sql& sql, const Request& request, const Caller& caller) {
        return keysetPage(sql, request, caller, trashPageQuery(), itemJson);
    });
    router.addForUser(Method::Post, "/trash/{}/{}/restore", restore);
    router.addForUser(Method::Delete, "/trash/{}/{}", eraseForGood);
}
