/*
 * Builds reply bodies as compact JSON. Whole objects and arrays go through QJsonDocument, while
 * orderedJsonObject() and withMember() join encoded pieces by hand, with encodedKey() doing the
 * escaping of names. Neither of these two looks for duplicate names.
 */
#include "response.h"

#include <QJsonDocument>

namespace {

QByteArray encodedKey(const QString& key) {
    // An array of one string is the shortest way to get Qt's own JSON string escaping.
    const QByteArray array = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray encodedValue(const QJsonValue& value) {
    // A bare number or string cannot be a QJsonDocument, so it is wrapped in an array and the
    // brackets are cut off: [5] gives 5.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

Response jsonResponse(const QJsonObject& object, Status status) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

Response jsonResponse(const QJsonArray& array, Status status) {
    return {status, QJsonDocument(array).toJson(QJsonDocument::Compact), {}};
}

Response errorResponse(Status status, const QString& detail) {
    Response response = jsonResponse(QJsonObject{{"detail", detail}}, status);
    // HTTP requires a 401 to name the authentication scheme it expects.
    if (status == Status::Unauthorized)
        response.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer")));
    return response;
}

Response noContent() {
    return {Status::NoContent, {}, {}};
}

QByteArray orderedJsonObject(const QList<QPair<QString, QJsonValue>>& members) {
    QByteArray out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += encodedKey(key) + ':' + encodedValue(value);
    }
    return out + '}';
}

QByteArray withMember(QByteArray encodedObject, const QString& key, const QByteArray& encodedValue) {
    // The object must end in its closing brace, with no whitespace after it. {"a":1} is cut to
    // {"a":1 and gets a comma; {} is cut to { and gets none.
    encodedObject.chop(1);
    if (encodedObject.size() > 1)
        encodedObject += ',';
    return encodedObject + encodedKey(key) + ':' + encodedValue + '}';
}
