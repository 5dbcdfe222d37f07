/*
 * Loads rows window by window through a replaceable fetcher, with one coroutine serving first
 * loads, refreshes and scrolling alike. Each request raises m_generation, and a coroutine holding
 * an older number stops without touching the model, so the newest request alone clears m_busy and
 * publishes rows, cursor and error. fetchMore() continues from m_next, while restart() and
 * refresh() begin again with an empty cursor.
 */
#include "transaction_window_model.h"

#include "async/detached.h"
#include "ui/error_text.h"

#include <QPointer>
#include <algorithm>

TransactionWindowModel::TransactionWindowModel(QObject* parent)
    : TransactionTableModel(parent) {}

void TransactionWindowModel::restart(Fetcher fetcher) {
    m_fetcher = std::move(fetcher);
    m_busy = true;
    detached(load(++m_generation, {}, windowSize, 0), "the first window of the transactions");
}

void TransactionWindowModel::refresh() {
    if (!m_fetcher)
        return;
    m_busy = true;
    // When every row is loaded, one more is asked for: a record added at the end then shows at once.
    const qsizetype wanted = m_loaded && m_next.isEmpty() ? rowCount() + 1 : rowCount();
    detached(load(++m_generation, {}, std::max<qsizetype>(wanted, windowSize), 0),
             "the loaded windows of the transactions");
}

bool TransactionWindowModel::canFetchMore(const QModelIndex& parent) const {
    // After a failure, scrolling fetches nothing more until a restart() or refresh() succeeds.
    return !parent.isValid() && m_loaded && !m_busy && m_error.isEmpty() && !m_next.isEmpty();
}

void TransactionWindowModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    m_busy = true;
    detached(load(++m_generation, m_next, windowSize, rowCount()), "the next window of the transactions");
}

QCoro::Task<> TransactionWindowModel::load(quint64 generation, QString after, qsizetype wanted,
                                           qsizetype kept) {
    const QPointer<TransactionWindowModel> alive(this);
    // A copy, as restart() may replace m_fetcher while this coroutine is suspended.
    const Fetcher fetcher = m_fetcher;
    QList<TransactionRow> rows;
    QString next = after;
    QString failure;
    try {
        do {
            // Refreshing 1050 rows with more to come asks for 500, 500, then 100 for the last 50,
            // so full windows bring back 1100.
            const int limit = int(std::clamp<qsizetype>(wanted - rows.size(), windowSize, largestWindow));
            TransactionWindow window = co_await fetcher(next, limit);
            if (!alive || generation != m_generation)
                co_return;
            rows.append(window.rows);
            next = window.next;
        } while (!next.isEmpty() && rows.size() < wanted);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!alive || generation != m_generation)
        co_return;
    m_busy = false;
    m_error = failure;
    if (failure.isEmpty()) {
        m_loaded = true;
        m_next = next;
        // `kept` is 0 for a full replacement and the current row count when appending; a failure
        // skips this, leaving rows and cursor as they were.
        setRecords(records().first(kept) + rows);
    }
    emit stateChanged();
}
