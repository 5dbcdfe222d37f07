/*
 * Registers the routes of the whole API and answers one request at a time on the connection it is
 * handed. No connection is kept here: respond() is const and takes its Sql from the caller, so the
 * router is filled at construction and then just read. Failures leave the router as exceptions and
 * become replies in respond().
 */
#include "api.h"

#include "analytics_routes.h"
#include "auth_routes.h"
#include "budget_routes.h"
#include "contract_routes.h"
#include "history_routes.h"
#include "http/http_error.h"
#include "http/log_text.h"
#include "import_routes.h"
#include "ledger_aggregates.h"
#include "transaction_routes.h"
#include "trash_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServer, "mivora.server")

Api::Api(qint64 tokenLifetimeMs) {
    addAuthRoutes(m_router, tokenLifetimeMs);
    addLedgerAggregateRoutes(m_router);
    addTransactionRoutes(m_router);
    addImportRoutes(m_router);
    addBudgetRoutes(m_router);
    addAnalyticsRoutes(m_router);
    addHistoryRoutes(m_router);
    addTrashRoutes(m_router);
    addContractRoutes(m_router);
}

Cost Api::cost(const Request& request) const {
    return m_router.cost(request);
}

Response Api::respond(Sql& sql, Request& request) const {
    try {
        return m_router.dispatch(sql, request);
    } catch (const HttpError& error) {
        // A deliberate refusal reaches the client with its own status and wording, and is not
        // logged here.
        return errorResponse(error.status, error.detail);
    } catch (const std::exception& error) {
        // Only the first line: PostgreSQL adds a DETAIL line that can quote the values bound.
        const QByteArray firstLine = QByteArray(error.what()).split('\n').constFirst();
        qCWarning(lcServer).noquote() << "request failed:" << escapedForLog(firstLine);
        return errorResponse(Status::InternalServerError, QStringLiteral("Internal Server Error"));
    }
}
