#pragma once

#include "state/http_client_source.h"

#include <QCoroTask>
#include <QJsonArray>

// The journal feed. Entries stay untyped JSON objects; the screens read their members.
class HistoryRepository {
public:
    explicit HistoryRepository(HttpClientSource clients);

    // GET "/history/"; the whole journal in the backend's order. Throws the client's HttpError, or
    // DecodeError when the reply is not an array.
    QCoro::Task<QJsonArray> list();

private:
    HttpClientSource m_clients;
};
