/*
 * Turns budget operations into HTTP requests and their replies into Budget records. The calls are
 * coroutines that obtain a client, send one request and await the reply; a failure reaches the
 * awaiting caller as an exception, since nothing is caught here.
 */
#include "budgets_repository.h"

#include "net/http_client.h"
#include "net/record_requests.h"
#include "records/changed_record.h"
#include "json/json_body_writer.h"
#include "json/json_fields.h"

namespace {
// The closing slash lets an id be appended directly: "42" gives "/budgets/42".
const QString collection = QStringLiteral("/budgets/");

// Shared by create and update. The three doubles sit side by side, so swapped arguments would
// still compile and send wrong amounts.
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

QCoro::Task<QList<Budget>> BudgetsRepository::list() {
    // The local shared_ptr lives in the coroutine frame and keeps the client alive until the reply
    // arrives.
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(versionedListRequest(collection));
    QList<Budget> budgets;
    for (const QJsonValue& element : JsonFields::listBody(response.body))
        budgets.append(Budget::fromJson(JsonFields::objectElement(element)));
    co_return budgets;
}

// Taken by value, the arguments stay valid in the coroutine's own frame whatever the caller does
// with its strings.
QCoro::Task<std::optional<Budget>> BudgetsRepository::create(QString name, QString period, QString unit,
                                                             double limit, double quantity, double unitPrice,
                                                             QByteArray idempotencyKey) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(
        createRequest(collection, body(name, period, unit, limit, quantity, unitPrice), idempotencyKey));
    co_return changedRecord<Budget>(response);
}

QCoro::Task<std::optional<Budget>> BudgetsRepository::update(QString id, QString name, QString period,
                                                             QString unit, double limit, double quantity,
                                                             double unitPrice, qint64 version) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(
        editRequest("PUT", collection + id, version, body(name, period, unit, limit, quantity, unitPrice)));
    co_return changedRecord<Budget>(response);
}

// The reply is dropped; completing without an exception is the only sign of success.
QCoro::Task<> BudgetsRepository::remove(QString id, qint64 version) {
    const std::shared_ptr<HttpClient> client = m_clients();
    co_await client->send(editRequest("DELETE", collection + id, version));
}
