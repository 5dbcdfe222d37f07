/*
 * Turns path and query text into checked integers, or throws the matching HTTP error.
 */
#include "request_params.h"

#include "http_error.h"

qint64 pathId(const Request& request) {
    bool ok = false;
    // With no capture, value(0) is an empty string, which fails to convert and so ends as a 404.
    const qint64 id = request.captures.value(0).toLongLong(&ok);
    if (!ok || id <= 0)
        throw notFound();
    return id;
}

qint64 queryCount(const Request& request, const QString& key, qint64 fallback) {
    if (!request.query.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const qint64 value = request.query.queryItemValue(key).toLongLong(&ok);
    if (!ok || value < 0)
        throw HttpError{Status::UnprocessableEntity,
                        QStringLiteral("'%1' must be a non-negative integer").arg(key)};
    return value;
}
