/*
 * Binds each named query to its fetch function and decides which of them refetch after an event.
 * The handlers call invalidate(), which passes over unwatched queries, so a change costs fetches
 * only for what is being watched.
 */
#include "query_registry.h"

// Members initialise in their declared order, so m_analytics must copy the summary fetcher before
// m_dashboardAnalytics moves it away; swapping those two members would leave one with a moved-from
// function.
QueryRegistry::QueryRegistry(Fetchers fetchers, QObject* parent)
    : QObject(parent)
    , m_historyPageFetcher(fetchers.historyPage)
    , m_budgets(std::move(fetchers.budgets), this)
    , m_analytics(fetchers.summary, this)
    , m_dashboardAnalytics(std::move(fetchers.summary), this)
    , m_history([fetch = fetchers.historyPage] { return fetch(historyPageSize, {}); }, this)
    , m_recentHistory([fetch = fetchers.historyPage] { return fetch(recentHistorySize, {}); }, this)
    , m_newHistoryEntries(std::move(fetchers.newHistoryEntries), this)
    , m_monthExpenses(std::move(fetchers.monthExpenses), this)
    , m_monthUnforeseen(std::move(fetchers.monthUnforeseen), this) {}

QCoro::Task<JournalPage> QueryRegistry::historyPageBefore(QString before) {
    return m_historyPageFetcher(historyPageSize, std::move(before));
}

void QueryRegistry::clientRebuilt() {
    invalidateHistory();
}

void QueryRegistry::invalidateHistory() {
    m_history.invalidate();
    m_recentHistory.invalidate();
    m_newHistoryEntries.invalidate();
}

// Only the count depends on the visit; the journal pages themselves stay as they are.
void QueryRegistry::historyVisited() {
    m_newHistoryEntries.invalidate();
}

void QueryRegistry::transactionSaved() {
    emit transactionsChanged();
    m_budgets.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_monthExpenses.invalidate();
    m_monthUnforeseen.invalidate();
    invalidateHistory();
    emit ledgerChanged();
}

void QueryRegistry::transactionDeleted() {
    // A deletion reaches the same figures as a save.
    transactionSaved();
}

// Unlike transactionSaved(), this does not emit transactionsChanged; a view that must hear of both
// kinds of change listens to ledgerChanged.
void QueryRegistry::budgetChanged() {
    m_budgets.invalidate();
    // A renamed budget renamed its transactions, and the summaries compare budgets with spending.
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_monthExpenses.invalidate();
    m_monthUnforeseen.invalidate();
    invalidateHistory();
    emit ledgerChanged();
}
