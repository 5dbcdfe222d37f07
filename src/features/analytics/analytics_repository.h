#pragma once

#include "data/analytics_summary.h"
#include "data/category_total.h"
#include "state/http_client_source.h"

#include <QCoroTask>
#include <QDateTime>

// The summary endpoint. A failed request or a reply of the wrong shape is an error for the caller:
// no figures are ever made up in place of the user's.
class AnalyticsRepository {
public:
    explicit AnalyticsRepository(HttpClientSource clients);

    // GET "/analytics/summary". Throws the client's HttpError, or DecodeError for a malformed reply.
    QCoro::Task<AnalyticsSummary> summary();
    // GET "/analytics/categories": the expenses from `from` to `to` (inclusive) by category, largest
    // first. Throws the client's HttpError, or DecodeError for a malformed reply.
    QCoro::Task<QList<CategoryTotal>> expensesByCategory(QDateTime from, QDateTime to);

private:
    HttpClientSource m_clients;
};
