#pragma once

#include "net/http_client_source.h"
#include "trash_item.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The trash endpoints. Failures are the client's HttpError, unchanged. An object so that the screens
// can be handed it as a required property.
class TrashRepository : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    explicit TrashRepository(HttpClientSource clients, QObject* parent = nullptr);

    // GET "/trash/": the page after the cursor `before`, the newest without one.
    QCoro::Task<TrashPage> page(QString before);
    // POST "/trash/<kind>/<id>/restore", without a body; the reply is ignored.
    QCoro::Task<> restore(QString kind, QString id);
    // DELETE "/trash/<kind>/<id>".
    QCoro::Task<> erase(QString kind, QString id);

private:
    HttpClientSource m_clients;
};
