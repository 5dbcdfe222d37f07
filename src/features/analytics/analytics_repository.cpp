#include "analytics_repository.h"

#include "data/decode_error.h"
#include "data/json_key_order.h"
#include "services/http/http_client.h"
#include "services/http/time_zone.h"

AnalyticsRepository::AnalyticsRepository(HttpClientSource clients)
    : m_clients(std::move(clients)) {}

QCoro::Task<AnalyticsSummary> AnalyticsRepository::summary() {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(QStringLiteral("/analytics/summary"));
    if (!response.body.isObject())
        throw DecodeError(QStringLiteral("The summary reply is not an object"));
    co_return AnalyticsSummary::fromJson(
        response.body.toObject(), jsonMemberKeyOrder(response.rawBody, QStringLiteral("budget_vs_actual")));
}

QCoro::Task<QList<CategoryTotal>> AnalyticsRepository::expensesByCategory(QDateTime from, QDateTime to) {
    const std::shared_ptr<HttpClient> client = m_clients();
    // Built with append(): GCC 12 miscompiles braced lists of QStrings inside a coroutine.
    QueryParams query;
    query.append({QStringLiteral("from"), TimeZone::instantText(from)});
    query.append({QStringLiteral("to"), TimeZone::instantText(to)});
    query.append({QStringLiteral("type"), QStringLiteral("sortie")});
    const HttpResponse response =
        co_await client->get(QStringLiteral("/analytics/categories"), TimeZone::withLocalZone(query));
    co_return CategoryTotal::listFromJson(response.body);
}
