/*
 * Reads the journal over HTTP as coroutines: each call gets a client from the source, builds its
 * query, adds the local zone through TimeZone and decodes the JSON body. Failures reach the caller
 * as exceptions.
 */
#include "history_repository.h"

#include "features/dashboard/dashboard_rules.h"
#include "net/http_client.h"
#include "net/time_zone.h"
#include "json/decode_error.h"

#include <QJsonObject>

HistoryRepository::HistoryRepository(HttpClientSource clients)
    : m_clients(std::move(clients)) {}

QCoro::Task<JournalPage> HistoryRepository::page(int limit, QString before) {
    // The shared pointer lives in the coroutine's frame and keeps the client alive across the
    // await.
    const std::shared_ptr<HttpClient> client = m_clients();
    // Built with append(): GCC 12 miscompiles braced lists of QStrings inside a coroutine.
    QueryParams query;
    query.append({QStringLiteral("limit"), QString::number(limit)});
    if (!before.isEmpty())
        query.append({QStringLiteral("before"), before});
    const HttpResponse response =
        co_await client->get(QStringLiteral("/history/"), TimeZone::withLocalZone(std::move(query)));
    co_return JournalPage::fromJson(response.body);
}

QCoro::Task<int> HistoryRepository::countSinceVisit(std::optional<QString> lastVisit) {
    const std::optional<QDateTime> since = DashboardRules::visitInstant(lastVisit);
    // Two kinds of missing date are told apart: no value at all ends here with 0, while an invalid
    // QDateTime goes on without "since" and counts the whole journal.
    if (!since)
        co_return 0;
    const std::shared_ptr<HttpClient> client = m_clients();
    QueryParams query;
    if (since->isValid())
        query.append({QStringLiteral("since"), TimeZone::instantText(*since)});
    const HttpResponse response =
        co_await client->get(QStringLiteral("/history/count"), TimeZone::withLocalZone(std::move(query)));
    const QJsonValue count = response.body.toObject().value(QStringLiteral("count"));
    // toInt() would turn a missing or non-numeric count into 0, which would pass for a journal
    // with nothing new.
    if (!count.isDouble())
        throw DecodeError(QStringLiteral("The journal count reply holds no count"));
    co_return count.toInt();
}
