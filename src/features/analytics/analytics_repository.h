#pragma once

#include "data/analytics_summary.h"
#include "state/http_client_source.h"

#include <QCoroTask>

// The summary endpoint. A failed request or a reply of the wrong shape is an error for the caller:
// no figures are ever made up in place of the user's.
class AnalyticsRepository {
public:
    explicit AnalyticsRepository(HttpClientSource clients);

    // GET "/analytics/summary". Throws the client's HttpError, or DecodeError for a malformed reply.
    QCoro::Task<AnalyticsSummary> summary();

private:
    HttpClientSource m_clients;
};
