/*
 * Derives the figures of the budgets screen from two watched queries and the profile's currency. A
 * change in the data or the profile runs one full recomputation, refresh(), which rewrites the
 * rows, the summary and the totals together and then signals once. Loading and error state is not
 * stored but read from the queries on demand.
 */
#include "budgets_screen_model.h"

#include "format/currency_formatter.h"
#include "ui/dependency_slot.h"

BudgetsScreenModel::BudgetsScreenModel(QObject* parent)
    : QObject(parent) {
    // followData() drives the figures; follow() drives only the state properties, which are read
    // afresh from the queries.
    for (QueryWatch* watch : {&m_budgetsWatch, &m_transactionsWatch}) {
        watch->followData(this, &BudgetsScreenModel::refresh);
        watch->follow(this, &BudgetsScreenModel::stateChanged);
    }
    // Gives the figures their empty-list values, in particular the total's text, before a registry
    // or profile is set.
    refresh();
}

void BudgetsScreenModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    // Must be assigned first: budgetsQuery() and transactionsQuery() both read it.
    m_queries = queries;
    m_budgetsWatch.setQuery(budgetsQuery());
    m_transactionsWatch.setQuery(transactionsQuery());
    refresh();
    emit stateChanged();
    emit dependenciesChanged();
}

void BudgetsScreenModel::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, &BudgetsScreenModel::refresh);
    });
    if (!replaced)
        return;
    refresh();
    emit dependenciesChanged();
}

BudgetsQuery* BudgetsScreenModel::budgetsQuery() const {
    return m_queries ? m_queries->budgetsProvider() : nullptr;
}

TransactionsQuery* BudgetsScreenModel::transactionsQuery() const {
    return m_queries ? m_queries->monthUnforeseenProvider() : nullptr;
}

bool BudgetsScreenModel::budgetsLoading() const {
    return budgetsQuery() && budgetsQuery()->firstLoad();
}

QString BudgetsScreenModel::budgetsError() const {
    return budgetsQuery() ? budgetsQuery()->errorMessage() : QString();
}

// Data together with an error is not ready, yet refresh() still builds the rows from whatever
// value() holds.
bool BudgetsScreenModel::budgetsReady() const {
    return budgetsQuery() && budgetsQuery()->hasData() && !budgetsQuery()->hasError();
}

bool BudgetsScreenModel::transactionsLoading() const {
    return transactionsQuery() && transactionsQuery()->firstLoad();
}

QString BudgetsScreenModel::transactionsError() const {
    return transactionsQuery() ? transactionsQuery()->errorMessage() : QString();
}

bool BudgetsScreenModel::transactionsReady() const {
    return transactionsQuery() && transactionsQuery()->hasData() && !transactionsQuery()->hasError();
}

void BudgetsScreenModel::refresh() {
    const QString currency = UserProfile::currencyOf(m_profile);
    const QList<Budget> budgets =
        m_queries ? budgetsQuery()->value().value_or(QList<Budget>()) : QList<Budget>();
    const QList<Transaction> transactions =
        m_queries ? transactionsQuery()->value().value_or(QList<Transaction>()) : QList<Transaction>();
    // The currency goes first, so a row read while setRecords() runs is already written in it.
    m_budgetRows.setCurrency(currency);
    m_budgetRows.setRecords(budgets);
    m_unforeseenRows.setRecords(Unforeseen::rowsOf(budgets, transactions, currency));
    m_summary = BudgetFigures::summaryOf(budgets, currency);
    m_total = BudgetFigures::totalOf(budgets, currency);
    m_unforeseenTotalText =
        CurrencyFormatter::format(currency, Unforeseen::totalOf(budgets, transactions, currency));
    emit figuresChanged();
}
