#pragma once

#include "router.h"
#include "sql.h"

#include <QHttpServer>

// The whole REST surface on one QHttpServer: every request goes through handle(), which
// bounds the body, dispatches, and turns every failure into a JSON {"detail": ...} reply.
class Api {
public:
    Api(Sql& sql, qint64 tokenLifetimeMs);

    void install(QHttpServer& server);

    static constexpr qsizetype maxBodyBytes = 64 * 1024;

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    Response respond(const QHttpServerRequest& request);

    Router m_router;
};
