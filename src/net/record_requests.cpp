/*
 * Builds the requests that create, edit and list records, and reads the version back from a reply.
 * editRequest and entityTagVersion share one format, the number in double quotes: version 7
 * travels as "7" in both If-Match and ETag.
 */
#include "record_requests.h"

HttpRequest createRequest(QString path, HttpBody body, const QByteArray& idempotencyKey) {
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(body);
    request.headers.insert("Idempotency-Key", idempotencyKey);
    return request;
}

HttpRequest editRequest(QByteArray method, QString path, qint64 version, HttpBody body) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = std::move(body);
    if (version > 0)
        request.headers.insert("If-Match", '"' + QByteArray::number(version) + '"');
    return request;
}

HttpRequest versionedListRequest(QString path, QueryParams query) {
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    request.headers.insert("Prefer", "versions");
    return request;
}

qint64 entityTagVersion(const HttpResponse& response) {
    for (const auto& [name, value] : response.headers) {
        if (name.compare("ETag", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray tag = value.trimmed();
        // Three characters is the shortest usable tag: "7" gives 7, while an empty pair of quotes
        // or a weak tag such as W/"7" gives 0, which editRequest treats as no known version.
        if (tag.size() < 3 || !tag.startsWith('"') || !tag.endsWith('"'))
            return 0;
        bool ok = false;
        const qint64 version = tag.mid(1, tag.size() - 2).toLongLong(&ok);
        return ok && version > 0 ? version : 0;
    }
    return 0;
}
