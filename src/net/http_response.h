#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

struct HttpResponse {
    QUrl url;
    int status = 0;
    QString statusText;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray rawBody;
    // The decoded body when the reply declares a JSON content type; undefined otherwise.
    QJsonValue body = QJsonValue(QJsonValue::Undefined);
};
