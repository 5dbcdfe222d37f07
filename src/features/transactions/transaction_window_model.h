#pragma once

#include "transaction_table_model.h"
#include "transactions_repository.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The transactions table as windows of the ledger: the first window of the filter, then the next one
// each time the view reaches the end of what is loaded (fetchMore). A new fetch brings the rows to
// its answer with the smallest row changes, so the view keeps its rows and its scroll position.
class TransactionWindowModel : public TransactionTableModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    static constexpr int windowSize = 100;
    // The most rows the server sends in one window.
    static constexpr int largestWindow = 500;

    // Reads `limit` rows after the cursor (empty: from the first).
    using Fetcher = std::function<QCoro::Task<TransactionWindow>(QString after, int limit)>;

    explicit TransactionWindowModel(QObject* parent = nullptr);

    // Fetches the first window through `fetcher`; the rows shown (of the filter before) stay until it
    // lands, as the table would otherwise blink through the progress indicator at each filter change.
    // A fetch still under way is disowned.
    void restart(Fetcher fetcher);
    // Fetches again, from the first row, as many rows as are loaded (at least one window), one more
    // when they were the whole list.
    void refresh();

    // A first window has arrived.
    bool loaded() const { return m_loaded; }
    // The last fetch's failure; empty once a fetch succeeded.
    const QString& error() const { return m_error; }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void stateChanged();

private:
    // Reads from `after` until `wanted` rows or the end, then puts them after the first `kept` rows.
    QCoro::Task<> load(quint64 generation, QString after, qsizetype wanted, qsizetype kept);

    Fetcher m_fetcher;
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_loaded = false;
    QString m_next;
    QString m_error;
};
