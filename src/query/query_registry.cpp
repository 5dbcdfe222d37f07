#include "query_registry.h"

QueryRegistry::QueryRegistry(Fetchers fetchers, QObject* parent)
    : QObject(parent)
    , m_transactionsPageFetcher(std::move(fetchers.transactionsPage))
    , m_historyPageFetcher(fetchers.historyPage)
    , m_budgets(std::move(fetchers.budgets), this)
    , m_analytics(fetchers.summary, this)
    , m_dashboardAnalytics(std::move(fetchers.summary), this)
    , m_history([fetch = fetchers.historyPage] { return fetch(historyPageSize, {}); }, this)
    , m_recentHistory([fetch = fetchers.historyPage] { return fetch(recentHistorySize, {}); }, this)
    , m_newHistoryEntries(std::move(fetchers.newHistoryEntries), this)
    , m_monthExpenses(std::move(fetchers.monthExpenses), this)
    , m_monthUnforeseen(std::move(fetchers.monthUnforeseen), this) {}

TransactionsQuery* QueryRegistry::transactionsPage(int page) {
    auto found = m_transactionsPages.constFind(page);
    if (found != m_transactionsPages.constEnd())
        return *found;
    // Parented, like every query here, so QML never takes ownership of one it got from a call.
    auto* query =
        new TransactionsQuery([fetch = m_transactionsPageFetcher, page] { return fetch(page); }, this);
    m_transactionsPages.insert(page, query);
    return query;
}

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

void QueryRegistry::historyVisited() {
    m_newHistoryEntries.invalidate();
}

void QueryRegistry::transactionSaved() {
    emit transactionsChanged();
    transactionsPage(1)->invalidate();
    m_budgets.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_monthExpenses.invalidate();
    m_monthUnforeseen.invalidate();
    invalidateHistory();
    emit ledgerChanged();
}

void QueryRegistry::transactionDeleted() {
    emit transactionsChanged();
    m_budgets.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_monthExpenses.invalidate();
    m_monthUnforeseen.invalidate();
    invalidateHistory();
    emit ledgerChanged();
}

void QueryRegistry::budgetChanged() {
    m_budgets.invalidate();
    // A renamed budget renamed its transactions, and the summaries compare budgets with spending.
    transactionsPage(1)->invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_monthExpenses.invalidate();
    m_monthUnforeseen.invalidate();
    invalidateHistory();
    emit ledgerChanged();
}
