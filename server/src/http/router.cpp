/*
 * Keeps a list of routes and picks one for each request by comparing path segments in the order
 * the routes were added. dispatch() runs the chosen handler; cost() and bodyLimit() do the same
 * lookup on a copy, so they can be asked beforehand without touching the request. Registration
 * changes the list without a lock, so it must be finished before worker threads use the router.
 */
#include "router.h"

#include "http_error.h"

namespace {

QStringList segmentsOf(const QString& path) {
    // Dropping empty parts makes "/history/" and "/history" equal, and doubled slashes count as
    // one.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool matches(const QStringList& pattern, const QStringList& path, QStringList& captures) {
    if (pattern.size() != path.size())
        return false;
    // Collected apart, so a pattern that fails halfway leaves the caller's captures as they were.
    // Pattern "/a/{}" on "/a/7" captures "7".
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1String("{}"))
            found.append(path[i]);
        else if (pattern[i] != path[i])
            return false;
    }
    captures = found;
    return true;
}

} // namespace

QByteArray Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    // A header that is absent and one that is empty look the same to the caller. Of repeated
    // headers, the first wins.
    return {};
}

void Router::add(Method method, const QString& pattern, PublicHandler handler, Cost cost) {
    m_routes.push_back({method, segmentsOf(pattern), std::move(handler),
                        [cost](const Request&) { return cost; }, std::nullopt});
}

void Router::addForUser(Method method, const QString& pattern, UserHandler handler, Cost cost) {
    addForUser(method, pattern, std::move(handler), [cost](const Request&) { return cost; });
}

void Router::addForUser(Method method, const QString& pattern, UserHandler handler, CostRule cost) {
    // The authenticator runs before the handler, and its exception keeps the handler from running.
    // It is read through `this` at request time, so it may be set after the routes are added, but
    // must be set before the first such request.
    m_routes.push_back({method, segmentsOf(pattern),
                        [this, handler = std::move(handler)](Sql& sql, const Request& request) {
                            return handler(sql, request, m_authenticator(sql, request));
                        },
                        std::move(cost), std::nullopt});
}

const Router::Route& Router::find(Request& request) const {
    const QStringList path = segmentsOf(request.path);
    bool pathKnown = false;
    // The first match wins, so a fixed path must be added before a "{}" pattern of the same length
    // and method that would also match it.
    for (const Route& route : m_routes) {
        QStringList captures;
        if (!matches(route.segments, path, captures))
            continue;
        // The search goes on after a method mismatch, because a later route may have the same path
        // with the right method.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        request.captures = captures;
        return route;
    }
    if (pathKnown)
        throw HttpError{Status::MethodNotAllowed, QStringLiteral("Method Not Allowed")};
    throw notFound();
}

void Router::setBodyLimit(Method method, const QString& pattern, qint64 maxBytes) {
    // Patterns are compared as written, "{}" included, and only with routes already added, so this
    // call comes after add().
    const QStringList segments = segmentsOf(pattern);
    for (Route& route : m_routes) {
        if (route.method == method && route.segments == segments)
            route.maxBodyBytes = maxBytes;
    }
}

std::optional<qint64> Router::bodyLimit(const Request& request) const {
    Request probe = request;
    try {
        return find(probe).maxBodyBytes;
    } catch (const HttpError&) {
        return std::nullopt;
    }
}

Cost Router::cost(const Request& request) const {
    Request probe = request;
    try {
        // The rule gets the probe, whose captures are filled, and not the original request.
        return find(probe).cost(probe);
    } catch (const HttpError&) {
        // A request without a route counts as light; dispatch() repeats the lookup and reports the
        // 404 or 405.
        return Cost::Light;
    }
}

QList<RouteName> Router::routes() const {
    QList<RouteName> names;
    for (const Route& route : m_routes)
        names.append({route.method, QLatin1Char('/') + route.segments.join(QLatin1Char('/'))});
    return names;
}

Response Router::dispatch(Sql& sql, Request& request) const {
    return find(request).handler(sql, request);
}
