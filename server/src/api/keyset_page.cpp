/*
 * Reads one page by asking for one row more than it holds; that row is never sent and only tells
 * whether another page follows.
 */
#include "keyset_page.h"

#include "http/request_params.h"

#include <QJsonArray>
#include <limits>

namespace {
constexpr qint64 defaultPage = 50;
constexpr qint64 largestPage = 500;
} // namespace

Response keysetPage(Sql& sql, const Request& request, const Caller& caller, const QString& query,
                    const std::function<QJsonObject(const Row&)>& item) {
    const qint64 limit = queryBounded(request, "limit", 1, largestPage, defaultPage);
    const std::optional<QList<qint64>> before = queryCursor(request, "before", 1);
    // Without a cursor the bound is the largest qint64.
    QList<Row> rows = sql.rows(
        query, {caller.userId, before ? before->first() : std::numeric_limits<qint64>::max(), limit + 1});
    const bool more = rows.size() > limit;
    if (more)
        rows.removeLast();
    QJsonArray items;
    for (const Row& row : rows)
        items.append(item(row));
    // The cursor is the last row sent: with limit 2, ids 9, 8, 7 give "next" for 8.
    return jsonResponse(QJsonObject{{"items", items},
                                    {"next", more ? QJsonValue(cursorText({rows.last()[0].toLongLong()}))
                                                  : QJsonValue(QJsonValue::Null)}});
}
