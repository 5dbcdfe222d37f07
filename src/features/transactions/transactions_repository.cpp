/*
 * Turns reads and changes of the ledger into HTTP requests and decodes the replies into rows,
 * summaries and records. Each endpoint method asks the client source for a client first, builds
 * its request, and touches no member after the wait, so a repository destroyed meanwhile does no
 * harm to a request under way. Ledger queries pass through TimeZone::withLocalZone before they are
 * sent. The helpers in the anonymous namespace hold the JSON shapes and the walk over several
 * windows; create() and update() share one request body.
 */
#include "transactions_repository.h"

#include "net/http_client.h"
#include "net/record_requests.h"
#include "net/time_zone.h"
#include "records/changed_record.h"
#include "json/json_body_writer.h"
#include "json/json_fields.h"

namespace {
const QString collection = QStringLiteral("/transactions/");

// Used by create and update alike, so an update sends all six fields and not just those that
// changed. The amount goes out as given, with the type in a field of its own.
HttpBody body(const QString& category, const QString& note, const IsoDateTime& date, double amount,
              TransactionType type, bool isImprevu) {
    return HttpBody::fromJsonBytes(
        JsonBodyWriter()
            .add(QStringLiteral("designation"), category)
            .add(QStringLiteral("observation"), note)
            .add(QStringLiteral("date"), date.toString())
            .add(QStringLiteral("amount"), amount)
            .add(QStringLiteral("transaction_type"), TransactionTypes::toWire(type))
            .add(QStringLiteral("isImprevu"), isImprevu)
            .bytes());
}

// The balance is read as a required number beside the record it belongs to, whereas a window
// without "next" gets an empty cursor, which marks the end.
TransactionWindow windowOf(const QJsonValue& body) {
    TransactionWindow window;
    for (const QJsonValue& element : JsonFields::listBody(body)) {
        const QJsonObject object = JsonFields::objectElement(element);
        window.rows.append(
            {Transaction::fromJson(object), JsonFields::requiredNumber(object, QStringLiteral("balance"))});
    }
    window.next = JsonFields::string(body.toObject(), QStringLiteral("next"), QString());
    return window;
}

// The four figures are required. The count arrives as a JSON number and is narrowed to int.
TransactionSummary summaryOf(const QJsonObject& body) {
    TransactionSummary summary;
    summary.count = int(JsonFields::requiredNumber(body, QStringLiteral("count")));
    summary.income = JsonFields::requiredNumber(body, QStringLiteral("income"));
    summary.expenses = JsonFields::requiredNumber(body, QStringLiteral("expenses"));
    summary.net = JsonFields::requiredNumber(body, QStringLiteral("net"));
    // toArray() gives an empty array for a missing or non-array member, so a summary without
    // categories still decodes. The names keep the order of the reply.
    for (const QJsonValue& element : body.value(QStringLiteral("categories")).toArray())
        summary.categories.append(
            JsonFields::requiredString(JsonFields::objectElement(element), QStringLiteral("name")));
    return summary;
}

// The walk holds its own client and never its repository: it outlives a wait on every window, and the
// repository may be gone by then. When the root goes it closes the client, so the next window fails as
// cancelled without being sent.
QCoro::Task<QList<Transaction>> unforeseenWindows(std::shared_ptr<HttpClient> client, QDateTime from,
                                                  QDateTime to) {
    QList<Transaction> all;
    QString after;
    // The body runs once before the cursor is tested, since the first window has none. If the
    // server fills its windows, 1200 expenses take three requests: 500, 500, then 200 with no
    // cursor after them.
    do {
        // Built afresh on each turn, so a request holds one "after" at most and never the cursor
        // of an earlier window.
        QueryParams query;
        query.append({QStringLiteral("imprevu"), QStringLiteral("true")});
        query.append({QStringLiteral("type"), QStringLiteral("sortie")});
        query.append({QStringLiteral("from"), TimeZone::instantText(from)});
        query.append({QStringLiteral("to"), TimeZone::instantText(to)});
        query.append({QStringLiteral("order"), QStringLiteral("-date")});
        query.append({QStringLiteral("limit"), QStringLiteral("500")});
        if (!after.isEmpty())
            query.append({QStringLiteral("after"), after});
        const HttpResponse response =
            co_await client->send(versionedListRequest(collection, TimeZone::withLocalZone(query)));
        for (const QJsonValue& element : JsonFields::listBody(response.body))
            all.append(Transaction::fromJson(JsonFields::objectElement(element)));
        // A null or absent "next" is not a string; it becomes an empty cursor and ends the loop.
        const QJsonValue next = response.body.toObject().value(QStringLiteral("next"));
        after = next.isString() ? next.toString() : QString();
    } while (!after.isEmpty());
    co_return all;
}
} // namespace

// Keeps the source and not a client: each request uses the client the source gives at that moment.
TransactionsRepository::TransactionsRepository(HttpClientSource clients, QObject* parent)
    : QObject(parent)
    , m_clients(std::move(clients)) {}

QCoro::Task<TransactionWindow> TransactionsRepository::window(QueryParams filter, QString after, int limit,
                                                              WindowOrder order) {
    // This shared pointer lives in the coroutine's frame and keeps the client alive during the
    // wait, even if the repository is destroyed.
    const std::shared_ptr<HttpClient> client = m_clients();
    QueryParams query = TimeZone::withLocalZone(std::move(filter));
    // The leading minus asks for descending dates. The cursor below is added only when there is
    // one, so a first window is requested without "after".
    query.append({QStringLiteral("order"),
                  order == WindowOrder::OldestFirst ? QStringLiteral("date") : QStringLiteral("-date")});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    if (!after.isEmpty())
        query.append({QStringLiteral("after"), after});
    const HttpResponse response = co_await client->send(versionedListRequest(collection, query));
    co_return windowOf(response.body);
}

// The path comes out as "/transactions/summary". The reply must be an object, unlike a window's,
// which is read as a list.
QCoro::Task<TransactionSummary> TransactionsRepository::summary(QueryParams filter) {
    const std::shared_ptr<HttpClient> client = m_clients();
    HttpRequest request;
    request.path = collection + QStringLiteral("summary");
    request.query = TimeZone::withLocalZone(std::move(filter));
    const HttpResponse response = co_await client->send(request);
    co_return summaryOf(JsonFields::objectElement(response.body));
}

// The client is taken here, while the repository is known to exist, and handed to the free
// coroutine, which needs nothing else from this object.
QCoro::Task<QList<Transaction>> TransactionsRepository::unforeseenExpenses(QDateTime from, QDateTime to) {
    co_return co_await unforeseenWindows(m_clients(), std::move(from), std::move(to));
}

// Parameters are taken by value because the coroutine's frame must own them across the wait. The
// key is the caller's and none is made here, so a second attempt counts as the same create only if
// the caller passes the same key.
QCoro::Task<std::optional<Transaction>> TransactionsRepository::create(QString category, QString note,
                                                                       IsoDateTime date, double amount,
                                                                       TransactionType type, bool isImprevu,
                                                                       QByteArray idempotencyKey) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(
        createRequest(collection, body(category, note, date, amount, type, isImprevu), idempotencyKey));
    // An empty result is not a failure: failures leave as exceptions from the wait above.
    co_return changedRecord<Transaction>(response);
}

// The id completes the path, "42" giving "/transactions/42", and the version goes into the edit
// request so that the server can refuse a stale change.
QCoro::Task<std::optional<Transaction>> TransactionsRepository::update(QString id, QString category,
                                                                       QString note, IsoDateTime date,
                                                                       double amount, TransactionType type,
                                                                       bool isImprevu, qint64 version) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->send(
        editRequest("PUT", collection + id, version, body(category, note, date, amount, type, isImprevu)));
    co_return changedRecord<Transaction>(response);
}

// Completing without an exception is the only sign of success.
QCoro::Task<> TransactionsRepository::remove(QString id, qint64 version) {
    const std::shared_ptr<HttpClient> client = m_clients();
    co_await client->send(editRequest("DELETE", collection + id, version));
}
