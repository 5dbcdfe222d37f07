#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>

struct Response {
    Status status = Status::Ok;
    QByteArray body;
    HeaderList headers;
};

Response jsonResponse(const QJsonObject& object, Status status = Status::Ok);
Response jsonResponse(const QJsonArray& array, Status status = Status::Ok);
Response errorResponse(Status status, const QString& detail);
Response noContent();

// QJsonObject sorts its keys; this writes members in the order given, for replies whose order carries
// meaning.
QByteArray orderedJsonObject(const QList<QPair<QString, QJsonValue>>& members);

// Appends one member, already encoded, to an encoded JSON object.
QByteArray withMember(QByteArray encodedObject, const QString& key, const QByteArray& encodedValue);
