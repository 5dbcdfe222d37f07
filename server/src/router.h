#pragma once

#include "response.h"

#include <QHttpServerRequest>
#include <QStringList>
#include <QUrlQuery>
#include <functional>

struct Request {
    QHttpServerRequest::Method method;
    QString path;
    QUrlQuery query;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QStringList captures; // the path segments matched by "{}" in the route pattern

    QByteArray header(const QByteArray& name) const;
};

// The signed-in user a request acts for.
struct Caller {
    qint64 userId;
    QString currency;
};

using PublicHandler = std::function<Response(const Request&)>;
using UserHandler = std::function<Response(const Request&, const Caller&)>;
// Resolves the bearer token of a request or throws HttpError 401.
using Authenticator = std::function<Caller(const Request&)>;

// Matches method and path. A pattern is a path whose "{}" segments match any one segment; a
// trailing slash is optional on both sides. An unknown path is 404, a known path with another
// method 405.
class Router {
public:
    void setAuthenticator(Authenticator authenticator) { m_authenticator = std::move(authenticator); }

    void add(QHttpServerRequest::Method method, const QString& pattern, PublicHandler handler);
    void addForUser(QHttpServerRequest::Method method, const QString& pattern, UserHandler handler);

    Response dispatch(Request& request) const;

private:
    struct Route {
        QHttpServerRequest::Method method;
        QStringList segments;
        PublicHandler handler;
    };

    std::vector<Route> m_routes;
    Authenticator m_authenticator;
};
