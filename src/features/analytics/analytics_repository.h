#pragma once

#include "net/http_client_source.h"
#include "net/http_request.h"
#include "records/analytics_summary.h"
#include "records/category_total.h"
#include "records/month_totals.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The analytics endpoints. A failed request or a reply of the wrong shape is an error for the caller:
// no figures are ever made up in place of the user's. A QObject so that a screen can take it as a
// required property.
class AnalyticsRepository : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    explicit AnalyticsRepository(HttpClientSource clients, QObject* parent = nullptr);

    // GET "/analytics/summary". Throws the client's HttpError, or DecodeError for a malformed reply.
    QCoro::Task<AnalyticsSummary> summary();
    // GET "/analytics/categories": the expenses from `from` to `to` (inclusive) by category, largest
    // first. Throws the client's HttpError, or DecodeError for a malformed reply.
    QCoro::Task<QList<CategoryTotal>> expensesByCategory(QDateTime from, QDateTime to);
    // GET "/analytics/categories" with `filter` ("from", "to", "type", "imprevu"), in the system's zone.
    QCoro::Task<QList<CategoryTotal>> categories(QueryParams filter);
    // GET "/analytics/trend" with `filter` ("from", "to", "category", "imprevu"), in the system's zone:
    // every month from the month of "from" to the month of "to", oldest first.
    QCoro::Task<QList<MonthTotals>> trend(QueryParams filter);

private:
    HttpClientSource m_clients;
};
