#pragma once

#include "http/router.h"
#include "store/sql.h"

// The whole REST surface. respond() dispatches one request on a worker's connection and turns
// every failure into a JSON {"detail": ...} reply.
class Api {
public:
    explicit Api(qint64 tokenLifetimeMs);

    Cost cost(const Request& request) const;
    std::optional<qint64> bodyLimit(const Request& request) const { return m_router.bodyLimit(request); }
    Response respond(Sql& sql, Request& request) const;
    QList<RouteName> routes() const { return m_router.routes(); }

private:
    Router m_router;
};
