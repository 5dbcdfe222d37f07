#pragma once

#include "state/http_client_source.h"

#include "data/journal_entry.h"

#include <QCoroTask>

// The journal feed, decoded into entries in the backend's order.
class HistoryRepository {
public:
    explicit HistoryRepository(HttpClientSource clients);

    // GET "/history/"; the whole journal in the backend's order. Throws the client's HttpError, or
    // DecodeError when the reply is not an array.
    QCoro::Task<QList<JournalEntry>> list();

private:
    HttpClientSource m_clients;
};
