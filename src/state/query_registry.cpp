/*
 * Owns the queries that screens share and refetches them when the ledger changes. Transaction
 * pages are made on demand, one per page number, and kept; the other queries live as members. The
 * notification methods call invalidate(), which refetches watched queries and leaves unwatched
 * ones alone.
 */
#include "query_registry.h"

// The summary fetcher is copied for the first analytics query and moved for the second. Members
// initialise in declaration order, so m_analytics has to stay declared before
// m_dashboardAnalytics.
QueryRegistry::QueryRegistry(Fetchers fetchers, QObject* parent)
    : QObject(parent)
    , m_transactionsPageFetcher(std::move(fetchers.transactionsPage))
    , m_transactionsAll(std::move(fetchers.transactionsAll), this)
    , m_budgets(std::move(fetchers.budgets), this)
    , m_analytics(fetchers.summary, this)
    , m_dashboardAnalytics(std::move(fetchers.summary), this)
    , m_history(std::move(fetchers.history), this) {}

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

void QueryRegistry::clientRebuilt() {
    m_history.invalidate();
}

void QueryRegistry::transactionSaved() {
    emit transactionsChanged();
    // Creates page 1 if no screen has asked for it yet; being unwatched, it then fetches nothing.
    transactionsPage(1)->invalidate();
    m_transactionsAll.invalidate();
    m_budgets.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_history.invalidate();
    emit ledgerChanged();
}

void QueryRegistry::transactionDeleted() {
    emit transactionsChanged();
    m_transactionsAll.invalidate();
    m_budgets.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_history.invalidate();
    emit ledgerChanged();
}

void QueryRegistry::budgetChanged() {
    m_budgets.invalidate();
    // A renamed budget renamed its transactions, and the summaries compare budgets with spending.
    transactionsPage(1)->invalidate();
    m_transactionsAll.invalidate();
    m_analytics.invalidate();
    m_dashboardAnalytics.invalidate();
    m_history.invalidate();
    emit ledgerChanged();
}
