/*
 * Connects the HTTP server to the router and turns each outcome into a reply. A request enters
 * through the missing handler, respond() checks its size and dispatches it or maps an exception to
 * an error, and handle() logs the result and writes it out. The routes are registered once, at
 * construction, with the same database handle.
 */
#include "api.h"

#include "analytics_routes.h"
#include "auth_routes.h"
#include "budget_routes.h"
#include "http_error.h"
#include "journal.h"
#include "transaction_routes.h"

#include <QElapsedTimer>
#include <QHttpServerResponse>
#include <QLoggingCategory>

// Off by default: one line per request costs throughput. Enable with
// QT_LOGGING_RULES="mivora.server.request.info=true". Lines hold method, path, status and time,
// never headers, query values or bodies, so no token or password reaches a log.
Q_LOGGING_CATEGORY(lcRequest, "mivora.server.request", QtWarningMsg)
Q_LOGGING_CATEGORY(lcServer, "mivora.server")

Api::Api(Sql& sql, qint64 tokenLifetimeMs) {
    addAuthRoutes(m_router, sql, tokenLifetimeMs);
    addTransactionRoutes(m_router, sql);
    addBudgetRoutes(m_router, sql);
    addAnalyticsRoutes(m_router, sql);
    addJournalRoutes(m_router, sql);
}

// The handler keeps a pointer to this object, so the Api must stay alive and in place as long as
// the server can call it.
void Api::install(QHttpServer& server) {
    // Every request reaches handle(): the router above decides 404 and 405 itself.
    server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

Response Api::respond(const QHttpServerRequest& request) {
    try {
        // A body of exactly 65536 bytes passes; one more byte is refused before any route sees it.
        if (request.body().size() > maxBodyBytes)
            return errorResponse(Status::PayloadTooLarge, QStringLiteral("The body is larger than 64 KiB"));
        Request parsed{request.method(), request.url().path(), request.query(),
                       request.body(),   request.headers(),    {}};
        return m_router.dispatch(parsed);
    } catch (const HttpError& error) {
        return errorResponse(error.status, error.detail);
    } catch (const std::exception& error) {
        // The exception's text goes to the log, while the client gets a fixed sentence.
        qCWarning(lcServer) << "request failed:" << error.what();
        return errorResponse(Status::InternalServerError, QStringLiteral("Internal Server Error"));
    }
}

void Api::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    QElapsedTimer timer;
    timer.start();
    Response response = respond(request);
    qCInfo(lcRequest).noquote() << request.method() << request.url().path() << int(response.status)
                                << timer.nsecsElapsed() / 1000 << "us";
    // The type is chosen before the body is moved out on the next line; afterwards isEmpty() could
    // no longer be relied on.
    const QByteArray mime = response.body.isEmpty() ? QByteArray() : QByteArray("application/json");
    QHttpServerResponse reply(mime, std::move(response.body), response.status);
    for (const auto& [name, value] : response.headers)
        reply.addHeader(name, value);
    reply.write(std::move(responder));
}
