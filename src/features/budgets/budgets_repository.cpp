#include "budgets_repository.h"

#include "data/changed_record.h"
#include "data/json_body_writer.h"
#include "data/json_fields.h"
#include "services/http/http_client.h"

namespace {
const QString collection = QStringLiteral("/budgets/");

HttpBody body(const QString& name, const QString& period, const QString& unit, double limit, double quantity,
              double unitPrice) {
    return HttpBody::fromJsonBytes(JsonBodyWriter()
                                       .add(QStringLiteral("name"), name)
                                       .add(QStringLiteral("limit"), limit)
                                       .add(QStringLiteral("unit"), unit)
                                       .add(QStringLiteral("unit_price"), unitPrice)
                                       .add(QStringLiteral("quantity"), quantity)
                                       .add(QStringLiteral("period"), period)
                                       .bytes());
}
} // namespace

BudgetsRepository::BudgetsRepository(HttpClientSource clients, QObject* parent)
    : QObject(parent)
    , m_clients(std::move(clients)) {}

QCoro::Task<QList<BudgetModel>> BudgetsRepository::list() {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(collection);
    QList<BudgetModel> budgets;
    for (const QJsonValue& element : JsonFields::listBody(response.body))
        budgets.append(BudgetModel::fromJson(JsonFields::objectElement(element)));
    co_return budgets;
}

QCoro::Task<std::optional<BudgetModel>> BudgetsRepository::create(QString name, QString period, QString unit,
                                                                  double limit, double quantity,
                                                                  double unitPrice) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response =
        co_await client->post(collection, body(name, period, unit, limit, quantity, unitPrice));
    co_return changedRecord<BudgetModel>(response.body);
}

QCoro::Task<std::optional<BudgetModel>> BudgetsRepository::update(QString id, QString name, QString period,
                                                                  QString unit, double limit, double quantity,
                                                                  double unitPrice) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response =
        co_await client->put(collection + id, body(name, period, unit, limit, quantity, unitPrice));
    co_return changedRecord<BudgetModel>(response.body);
}

QCoro::Task<> BudgetsRepository::remove(QString id) {
    const std::shared_ptr<HttpClient> client = m_clients();
    co_await client->del(collection + id);
}
