#pragma once

#include "response.h"
#include "store/sql.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrlQuery>
#include <functional>
#include <optional>

struct Request {
    Method method;
    QString path;
    QUrlQuery query;
    QByteArray body;
    HeaderList headers;
    QHostAddress peer;    // the client's address; see clientAddress()
    QStringList captures; // the path segments matched by "{}" in the route pattern

    QByteArray header(const QByteArray& name) const;
};

// The signed-in user a request acts for.
struct Caller {
    qint64 userId;
    QString currency;
};

// Handlers run on a worker thread and get that thread's own database connection.
using PublicHandler = std::function<Response(Sql&, const Request&)>;
using UserHandler = std::function<Response(Sql&, const Request&, const Caller&)>;
// Resolves the bearer token of a request or throws HttpError 401.
using Authenticator = std::function<Caller(Sql&, const Request&)>;

// What a request on a route costs, decided from the request before it runs.
using CostRule = std::function<Cost(const Request&)>;

// A route as registered: its method and its pattern, "{}" standing for a captured segment.
struct RouteName {
    Method method;
    QString pattern;
};

// Matches method and path. A pattern is a path whose "{}" segments match any one segment; a
// trailing slash is optional on both sides. An unknown path is 404, a known path with another
// method 405. One router serves every worker thread for the server's life; it is never copied.
class Router {
public:
    Router() = default;
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    void setAuthenticator(Authenticator authenticator) { m_authenticator = std::move(authenticator); }

    void add(Method method, const QString& pattern, PublicHandler handler, Cost cost = Cost::Light);
    void addForUser(Method method, const QString& pattern, UserHandler handler, Cost cost = Cost::Light);
    void addForUser(Method method, const QString& pattern, UserHandler handler, CostRule cost);

    // Lets the route take bodies up to `maxBytes` instead of the server's limit for every route.
    void setBodyLimit(Method method, const QString& pattern, qint64 maxBytes);

    Cost cost(const Request& request) const;
    // The body limit of the request's route when it has its own; the request's path must be set.
    std::optional<qint64> bodyLimit(const Request& request) const;
    Response dispatch(Sql& sql, Request& request) const;

    // Every route, in the order added; patterns are written "/a/{}" without a trailing slash.
    QList<RouteName> routes() const;

private:
    struct Route {
        Method method;
        QStringList segments;
        PublicHandler handler;
        CostRule cost;
        std::optional<qint64> maxBodyBytes;
    };

    // The route for the request's method and path, filling its captures; throws 404 or 405.
    const Route& find(Request& request) const;

    std::vector<Route> m_routes;
    Authenticator m_authenticator;
};
