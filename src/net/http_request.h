#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>
#include <utility>

using QueryParams = QList<std::pair<QString, QString>>;

// "name=value&…" with names and values percent-encoded, for query strings and form bodies.
QByteArray urlEncode(const QueryParams& fields);

// What a call sends. A JSON body goes out with "application/json" unless the call sets a content type;
// a form body goes out URL-encoded as "application/x-www-form-urlencoded".
struct HttpBody {
    enum class Kind { None, Json, Form };
    Kind kind = Kind::None;
    QByteArray json;
    QueryParams form;

    static HttpBody fromJson(const QJsonValue& value);
    // Already-encoded JSON, for bodies whose exact bytes matter (member order, numbers written as reals).
    static HttpBody fromJsonBytes(QByteArray bytes);
    static HttpBody fromForm(QueryParams fields);
};

struct HttpRequest {
    QByteArray method = "GET";
    // Relative to the base address ("/transactions/"), or an absolute http(s) address.
    QString path;
    QueryParams query;
    HttpBody body;
    // Empty: chosen from the body.
    QString contentType;
    QMap<QByteArray, QByteArray> headers;
    // Flags that travel with the request through the hooks; "__retry" marks a repeat.
    QVariantMap extra;
    // For a call that must not keep the user waiting: no phase waits longer than this, whatever the
    // client's time-outs (its repeat included).
    std::optional<std::chrono::seconds> timeoutCap;
};
