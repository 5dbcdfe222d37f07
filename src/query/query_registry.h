#pragma once

#include "query.h"
#include "records/analytics_summary.h"
#include "records/budget.h"
#include "records/category_total.h"
#include "records/journal_page.h"
#include "records/transaction.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

using TransactionsQuery = Query<QList<Transaction>>;
using BudgetsQuery = Query<QList<Budget>>;
using AnalyticsQuery = Query<AnalyticsSummary>;
using HistoryQuery = Query<JournalPage>;
using CountQuery = Query<int>;
using CategoryTotalsQuery = Query<QList<CategoryTotal>>;

// The named queries of the application, one object each for the whole run. Each query's cache lives
// only while something watches it.
class QueryRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")

public:
    // How each query fetches; called anew for every fetch.
    struct Fetchers {
        BudgetsQuery::Fetcher budgets;
        AnalyticsQuery::Fetcher summary;
        // A journal page of `limit` entries after the cursor `before` (the newest without one).
        std::function<QCoro::Task<JournalPage>(int limit, QString before)> historyPage;
        // The entries written since the user last opened the journal.
        CountQuery::Fetcher newHistoryEntries;
        // The expenses of the current local month by category.
        CategoryTotalsQuery::Fetcher monthExpenses;
        // The unforeseen expenses of the current local month.
        TransactionsQuery::Fetcher monthUnforeseen;
    };

    explicit QueryRegistry(Fetchers fetchers, QObject* parent = nullptr);

    BudgetsQuery* budgetsProvider() { return &m_budgets; }
    // The analytics screen and the dashboard each keep their own cache of the same summary.
    AnalyticsQuery* analyticsProvider() { return &m_analytics; }
    AnalyticsQuery* dashboardAnalyticsProvider() { return &m_dashboardAnalytics; }
    // The journal screen's first page, and the dashboard's few latest entries.
    HistoryQuery* historyListProvider() { return &m_history; }
    HistoryQuery* recentHistoryProvider() { return &m_recentHistory; }
    CountQuery* newHistoryEntriesProvider() { return &m_newHistoryEntries; }
    CategoryTotalsQuery* monthExpensesProvider() { return &m_monthExpenses; }
    TransactionsQuery* monthUnforeseenProvider() { return &m_monthUnforeseen; }

    // The journal's page of older entries after `before`, read once and kept by the caller.
    QCoro::Task<JournalPage> historyPageBefore(QString before);

    static constexpr int historyPageSize = 50;
    static constexpr int recentHistorySize = 5;

    // A transaction was created or updated (saved) or deleted: `transactionsChanged` first, while
    // every query still holds what it held before the change, then the queries that depend on
    // transactions fetch again, in the order the screens expect, then the journal, and `ledgerChanged`
    // last.
    void transactionSaved();
    void transactionDeleted();
    // A budget was created, changed or deleted: the budgets, what a rename carried along (the
    // transactions and summaries) and the journal fetch again.
    void budgetChanged();
    // The user opened the journal: the count of new entries starts again from now.
    void historyVisited();
    // A deletion just made, after its transactionDeleted() or budgetChanged(): tells trashed().
    void announceTrashed(const QString& kind, const QString& id) { emit trashed(kind, id); }
    // An import just stored, after its transactionSaved(): tells imported().
    void announceImported(qint64 importId, int count) { emit imported(importId, count); }

signals:
    void transactionsChanged();
    // After a save, a deletion or a budget change (a rename renames its transactions), once the
    // queries started fetching again: for the views that read the ledger in windows of their own.
    void ledgerChanged();
    // The user deleted a transaction or budget ("transaction", "budget"), which waits in the trash:
    // for the notice that offers to undo it.
    void trashed(const QString& kind, const QString& id);
    // The user imported `count` transactions as the import `importId`: for the notice that offers to
    // undo it.
    void imported(qint64 importId, int count);

public slots:
    // A rebuilt HTTP client: the journal follows the client, so a watched journal fetches again. The
    // other queries read their repository per fetch and refresh only when invalidated.
    void clientRebuilt();

private:
    std::function<QCoro::Task<JournalPage>(int limit, QString before)> m_historyPageFetcher;
    BudgetsQuery m_budgets;
    AnalyticsQuery m_analytics;
    AnalyticsQuery m_dashboardAnalytics;
    HistoryQuery m_history;
    HistoryQuery m_recentHistory;
    CountQuery m_newHistoryEntries;
    CategoryTotalsQuery m_monthExpenses;
    TransactionsQuery m_monthUnforeseen;

    // Every query that reads the journal.
    void invalidateHistory();
};
