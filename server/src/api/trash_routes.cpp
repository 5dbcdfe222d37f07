#include "trash_routes.h"

#include "budget_routes.h"
#include "http/dates.h"
#include "http/http_error.h"
#include "http/request_params.h"
#include "store/trash.h"
#include "transaction_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

namespace {

constexpr qint64 defaultPage = 50;
constexpr qint64 largestPage = 500;

// The kind named by the path; any other text is a record that does not exist.
QString pathKind(const Request& request) {
    const QString kind = request.captures.value(0);
    if (kind != QLatin1String(trashedTransaction) && kind != QLatin1String(trashedBudget))
        throw notFound();
    return kind;
}

// The record as its GET answered before the deletion: what restoring alone needs stays out.
QJsonObject itemJson(const Row& row) {
    QJsonObject record = QJsonDocument::fromJson(row[3].toString().toUtf8()).object();
    record.remove("version");
    record.remove("occurred_ms");
    return {{"kind", row[1].toString()},
            {"id", row[2].toLongLong()},
            {"deleted_at", isoUtc(row[4].toLongLong())},
            {"record", record}};
}

// {"items": [...], "next": cursor or null}, newest deletion first, paged as the journal is.
Response list(Sql& sql, const Request& request, const Caller& caller) {
    const qint64 limit = queryBounded(request, "limit", 1, largestPage, defaultPage);
    const std::optional<QList<qint64>> before = queryCursor(request, "before", 1);
    QList<Row> rows =
        sql.rows(trashPageQuery(),
                 {caller.userId, before ? before->first() : std::numeric_limits<qint64>::max(), limit + 1});
    const bool more = rows.size() > limit;
    if (more)
        rows.removeLast();
    QJsonArray items;
    for (const Row& row : rows)
        items.append(itemJson(row));
    return jsonResponse(QJsonObject{{"items", items},
                                    {"next", more ? QJsonValue(cursorText({rows.last()[0].toLongLong()}))
                                                  : QJsonValue(QJsonValue::Null)}});
}

Response restore(Sql& sql, const Request& request, const Caller& caller) {
    const QString kind = pathKind(request);
    const qint64 id = pathId(request, 1);
    WriteTransaction transaction(sql);
    const std::optional<QJsonObject> record = takeFromTrash(sql, caller.userId, kind, id);
    if (!record)
        throw notFound();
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
    if (!takeFromTrash(sql, caller.userId, kind, id))
        throw notFound();
    transaction.commit();
    return noContent();
}

} // namespace

void addTrashRoutes(Router& router) {
    router.addForUser(Method::Get, "/trash/", list);
    router.addForUser(Method::Post, "/trash/{}/{}/restore", restore);
    router.addForUser(Method::Delete, "/trash/{}/{}", eraseForGood);
}
