#pragma once

#include "data/budget_model.h"
#include "state/http_client_source.h"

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

    // GET "/budgets/"; the reply is a list, bare or under "items".
    QCoro::Task<QList<BudgetModel>> list();
    // Succeed on any success status; the record is decoded only when the reply is an object, and a
    // reply that does not decode still counts as success: the change was made.
    QCoro::Task<std::optional<BudgetModel>> create(QString name, QString period, QString unit, double limit,
                                                   double quantity, double unitPrice);
    QCoro::Task<std::optional<BudgetModel>> update(QString id, QString name, QString period, QString unit,
                                                   double limit, double quantity, double unitPrice);
    // DELETE "/budgets/<id>"; the reply body is ignored.
    QCoro::Task<> remove(QString id);

private:
    HttpClientSource m_clients;
};
