/*
 * Answers reads of a user's journal: its entries and a count of them. The whole list and its pages
 * share one row-to-JSON function, so an entry looks the same in both. The query string alone picks
 * the shape, and the same test gives the router the cost of the request.
 */
#include "history_routes.h"

#include "http/dates.h"
#include "http/request_params.h"
#include "keyset_page.h"
#include "store/journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

QJsonObject entryJson(const Row& row) {
    const QString when = isoUtc(row[3].toLongLong());
    QJsonObject entry{{"id", row[0].toLongLong()},
                      {"action_type", row[1].toString()},
                      {"description", row[2].toString()},
                      {"timestamp", when},
                      {"created_at", when}};
    // A null here leaves "changes" out altogether; text that does not parse as a JSON array gives
    // an empty one.
    if (!row[4].isNull())
        entry.insert("changes", QJsonDocument::fromJson(row[4].toString().toUtf8()).array());
    // The null of the import's id decides for all three columns; "undone" tells only that the last
    // one holds a value.
    if (!row[5].isNull())
        entry.insert("import", QJsonObject{{"id", row[5].toLongLong()},
                                           {"count", row[6].toLongLong()},
                                           {"undone", !row[7].isNull()}});
    return entry;
}

// Presence counts, not the value: "?limit=" already asks for a page.
bool isPageRequest(const Request& request) {
    return request.query.hasQueryItem("limit") || request.query.hasQueryItem("before");
}

// The whole journal, as the contract has always answered it.
Response wholeJournal(Sql& sql, const Caller& caller) {
    QJsonArray entries;
    for (const Row& row : sql.rows(journalQuery(), {caller.userId}))
        entries.append(entryJson(row));
    return jsonResponse(entries);
}

} // namespace

void addHistoryRoutes(Router& router) {
    router.addForUser(
        Method::Get, "/history/",
        [](Sql& sql, const Request& request, const Caller& caller) {
            return isPageRequest(request) ? keysetPage(sql, request, caller, journalPageQuery(), entryJson)
                                          : wholeJournal(sql, caller);
        },
        [](const Request& request) { return isPageRequest(request) ? Cost::Light : Cost::HeavyRead; });
    router.addForUser(
        Method::Get, "/history/count", [](Sql& sql, const Request& request, const Caller& caller) {
            // Without "since" the bound is the smallest qint64, so one statement serves both
            // cases.
            const qint64 since = queryInstant(request, "since", queryZone(request))
                                     .value_or(std::numeric_limits<qint64>::min());
            return jsonResponse(
                QJsonObject{{"count", sql.value(journalCountQuery(), {caller.userId, since}).toLongLong()}});
        });
}
