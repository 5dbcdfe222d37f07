#pragma once

#include "net/http_client_source.h"

#include "records/journal_page.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The journal, read a page at a time, and the count of its entries since a moment.
class HistoryRepository {
public:
    explicit HistoryRepository(HttpClientSource clients);

    // GET "/history/?limit=<limit>[&before=<cursor>]": the `limit` entries after the cursor, newest
    // first (the newest ones without a cursor). Throws the client's HttpError, or DecodeError when the
    // reply is not a page.
    QCoro::Task<JournalPage> page(int limit, QString before = {});
    // GET "/history/count[?since=<instant>]": the entries written strictly after the user's last
    // visit to the journal (the stored local wall-clock text), all of them when there was none. A
    // stored visit that is not a date counts 0, without asking: the count is abandoned, not guessed.
    QCoro::Task<int> countSinceVisit(std::optional<QString> lastVisit);

private:
    HttpClientSource m_clients;
};
