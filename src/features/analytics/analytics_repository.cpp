/*
 * Sends the analytics requests and hands the replies to the record types for decoding. Each
 * request asks m_clients for a client and holds the shared pointer in a local, so the client
 * outlives the suspension. The filtered requests pass through TimeZone::withLocalZone() before
 * they are sent.
 */
#include "analytics_repository.h"

#include "net/http_client.h"
#include "net/time_zone.h"
#include "json/decode_error.h"
#include "json/json_key_order.h"

AnalyticsRepository::AnalyticsRepository(HttpClientSource clients, QObject* parent)
    : QObject(parent)
    , m_clients(std::move(clients)) {}

QCoro::Task<AnalyticsSummary> AnalyticsRepository::summary() {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(QStringLiteral("/analytics/summary"));
    if (!response.body.isObject())
        throw DecodeError(QStringLiteral("The summary reply is not an object"));
    // The raw body is needed next to the parsed one because the parsed object no longer has the
    // written order of the budget members.
    co_return AnalyticsSummary::fromJson(
        response.body.toObject(), jsonMemberKeyOrder(response.rawBody, QStringLiteral("budget_vs_actual")));
}

QCoro::Task<QList<CategoryTotal>> AnalyticsRepository::expensesByCategory(QDateTime from, QDateTime to) {
    // Built with append(): GCC 12 miscompiles braced lists of QStrings inside a coroutine.
    QueryParams query;
    query.append({QStringLiteral("from"), TimeZone::instantText(from)});
    query.append({QStringLiteral("to"), TimeZone::instantText(to)});
    query.append({QStringLiteral("type"), QStringLiteral("sortie")});
    // Delegates to categories(), which adds the local zone, so it is not added here.
    co_return co_await categories(std::move(query));
}

QCoro::Task<QList<CategoryTotal>> AnalyticsRepository::categories(QueryParams filter) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(QStringLiteral("/analytics/categories"),
                                                       TimeZone::withLocalZone(std::move(filter)));
    co_return CategoryTotal::listFromJson(response.body);
}

QCoro::Task<QList<MonthTotals>> AnalyticsRepository::trend(QueryParams filter) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response =
        co_await client->get(QStringLiteral("/analytics/trend"), TimeZone::withLocalZone(std::move(filter)));
    // Unlike summary(), the body goes to the decoder without a check of its type.
    co_return MonthTotals::listFromJson(response.body);
}
