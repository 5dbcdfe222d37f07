#pragma once

#include "state/http_client_source.h"

#include "data/journal_page.h"

#include <QCoroTask>
#include <QDateTime>

// The journal, read a page at a time, and the count of its entries since a moment.
class HistoryRepository {
public:
    explicit HistoryRepository(HttpClientSource clients);

    // GET "/history/?limit=<limit>[&before=<cursor>]": the `limit` entries after the cursor, newest
    // first (the newest ones without a cursor). Throws the client's HttpError, or DecodeError when the
    // reply is not a page.
    QCoro::Task<JournalPage> page(int limit, QString before = {});
    // GET "/history/count[?since=<instant>]": the entries written strictly after `since`, all of
    // them when it is invalid.
    QCoro::Task<int> countSince(QDateTime since);

private:
    HttpClientSource m_clients;
};
