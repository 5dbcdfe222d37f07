/*
 * Turns a record's version number into a quoted ETag, compares If-Match with it and builds the
 * tagged replies, 412 included.
 */
#include "record_version.h"

QByteArray entityTag(qint64 version) {
    return '"' + QByteArray::number(version) + '"';
}

bool ifMatchAllows(const Request& request, qint64 version) {
    const QByteArray header = request.header("If-Match");
    if (header.isEmpty())
        return true;
    const QByteArray current = entityTag(version);
    // The header may list several tags: at version 3, "2", "3" passes on its second entry. W/"3"
    // fails, because the whole text must be equal, quotes included.
    for (const QByteArray& tag : header.split(',')) {
        const QByteArray trimmed = tag.trimmed();
        if (trimmed == "*" || trimmed == current)
            return true;
    }
    return false;
}

bool wantsVersionMembers(const Request& request) {
    for (const QByteArray& preference : request.header("Prefer").split(',')) {
        if (preference.trimmed().compare("versions", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Response withEntityTag(Response response, qint64 version) {
    response.headers.append({"ETag", entityTag(version)});
    return response;
}

Response preconditionFailed(QByteArray currentRecord, qint64 version) {
    return withEntityTag({Status::PreconditionFailed, std::move(currentRecord), {}}, version);
}
