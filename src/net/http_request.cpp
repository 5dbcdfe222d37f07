#include "http_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

HttpBody HttpBody::fromJson(const QJsonValue& value) {
    QByteArray bytes;
    if (value.isObject())
        bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument holds only objects and arrays: encode a scalar inside an array and unwrap it.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        bytes = wrapped.mid(1, wrapped.size() - 2);
    }
    return fromJsonBytes(std::move(bytes));
}

HttpBody HttpBody::fromJsonBytes(QByteArray bytes) {
    HttpBody body;
    body.kind = Kind::Json;
    body.json = std::move(bytes);
    return body;
}

HttpBody HttpBody::fromForm(QueryParams fields) {
    HttpBody body;
    body.kind = Kind::Form;
    body.form = std::move(fields);
    return body;
}

QByteArray urlEncode(const QueryParams& fields) {
    // Everything but the unreserved characters is percent-encoded, "+" and "&" included, so a value
    // reads back exactly on the server side.
    QByteArrayList pairs;
    pairs.reserve(fields.size());
    for (const auto& [name, value] : fields)
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}
