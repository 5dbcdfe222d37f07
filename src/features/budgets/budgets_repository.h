#pragma once

#include "net/http_client_source.h"
#include "records/budget.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The budget endpoints. Failures are the client's HttpError, unchanged; a reply of the wrong shape
// is a DecodeError. An object so that the budget form can be handed it as a required property.
class BudgetsRepository : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    explicit BudgetsRepository(HttpClientSource clients, QObject* parent = nullptr);

    // GET "/budgets/"; the reply is a list, bare or under "items"; its records carry their version.
    QCoro::Task<QList<Budget>> list();
    // Succeed on any success status; the record is decoded only when the reply is an object, and a
    // reply that does not decode still counts as success: the change was made. A create carries its
    // form's Idempotency-Key; an update or deletion the version the budget was read at (0: none), and
    // fails with the backend's 412 when the budget has changed since.
    QCoro::Task<std::optional<Budget>> create(QString name, QString period, QString unit, double limit,
                                              double quantity, double unitPrice, QByteArray idempotencyKey);
    QCoro::Task<std::optional<Budget>> update(QString id, QString name, QString period, QString unit,
                                              double limit, double quantity, double unitPrice,
                                              qint64 version);
    // DELETE "/budgets/<id>"; the reply body is ignored.
    QCoro::Task<> remove(QString id, qint64 version);

private:
    HttpClientSource m_clients;
};
