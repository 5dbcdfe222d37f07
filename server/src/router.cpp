/*
 * Compares requests with registered routes segment by segment and runs the first that fits both
 * path and method. Routes are tried in the order they were added, so a literal pattern must
 * precede a "{}" pattern that would also match.
 */
#include "router.h"

#include "http_error.h"

namespace {

// Dropping empty parts makes /a/7/ and /a/7 equal.
QStringList segmentsOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Captures are assigned only on a full match.
bool matches(const QStringList& pattern, const QStringList& path, QStringList& captures) {
    if (pattern.size() != path.size())
        return false;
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
    return {};
}

void Router::add(QHttpServerRequest::Method method, const QString& pattern, PublicHandler handler) {
    m_routes.push_back({method, segmentsOf(pattern), std::move(handler)});
}

void Router::addForUser(QHttpServerRequest::Method method, const QString& pattern, UserHandler handler) {
    // Captures this, so the router must not be moved or copied once such a route exists. The
    // authenticator runs first, and if it throws, the handler is not called.
    add(method, pattern, [this, handler = std::move(handler)](const Request& request) {
        return handler(request, m_authenticator(request));
    });
}

Response Router::dispatch(Request& request) const {
    const QStringList path = segmentsOf(request.path);
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        QStringList captures;
        if (!matches(route.segments, path, captures))
            continue;
        // Remembered while the search goes on, since a later route may have the same path with the
        // right method.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        request.captures = captures;
        return route.handler(request);
    }
    if (pathKnown)
        throw HttpError{Status::MethodNotAllowed, QStringLiteral("Method Not Allowed")};
    throw HttpError{Status::NotFound, QStringLiteral("Not Found")};
}
