#include "history_repository.h"

#include "data/decode_error.h"
#include "services/http/http_client.h"

HistoryRepository::HistoryRepository(HttpClientSource clients)
    : m_clients(std::move(clients)) {}

QCoro::Task<QList<JournalEntry>> HistoryRepository::list() {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(QStringLiteral("/history/"));
    if (!response.body.isArray())
        throw DecodeError(QStringLiteral("The journal reply is not a list"));
    co_return JournalEntry::listFromJson(response.body.toArray());
}
