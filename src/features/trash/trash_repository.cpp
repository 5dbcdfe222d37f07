/*
 * Sends the trash requests, each with a client taken from the source and held by the coroutine
 * until the reply. Only a page's reply is decoded.
 */
#include "trash_repository.h"

#include "net/http_client.h"

namespace {
constexpr int pageSize = 100;

// Kind "budget" and id "7" give "/trash/budget/7". The two-argument arg() fills both places in one
// pass, so a percent sign in the kind is not taken for a place marker.
QString recordPath(const QString& kind, const QString& id) {
    return QStringLiteral("/trash/%1/%2").arg(kind, id);
}
} // namespace

TrashRepository::TrashRepository(HttpClientSource clients, QObject* parent)
    : QObject(parent)
    , m_clients(std::move(clients)) {}

QCoro::Task<TrashPage> TrashRepository::page(QString before) {
    const std::shared_ptr<HttpClient> client = m_clients();
    // Built with append(): GCC 12 miscompiles braced lists of QStrings inside a coroutine.
    QueryParams query;
    // The server is asked for at most this many items, so a longer trash needs further calls with
    // the cursor of the page before.
    query.append({QStringLiteral("limit"), QString::number(pageSize)});
    if (!before.isEmpty())
        query.append({QStringLiteral("before"), before});
    const HttpResponse response = co_await client->get(QStringLiteral("/trash/"), std::move(query));
    co_return TrashPage::fromJson(response.body);
}

QCoro::Task<> TrashRepository::restore(QString kind, QString id) {
    const std::shared_ptr<HttpClient> client = m_clients();
    co_await client->post(recordPath(kind, id) + QStringLiteral("/restore"), {});
}

QCoro::Task<> TrashRepository::erase(QString kind, QString id) {
    const std::shared_ptr<HttpClient> client = m_clients();
    co_await client->del(recordPath(kind, id));
}
