#include "budgets_screen_model.h"

#include "core/currency_formatter.h"
#include "state/dependency_slot.h"
#include "user_currency.h"

BudgetsScreenModel::BudgetsScreenModel(QObject* parent)
    : QObject(parent) {
    refresh();
}

BudgetsScreenModel::~BudgetsScreenModel() {
    // Ending the watches drops the queries' data, which must not reach the models being destroyed.
    if (m_queries) {
        disconnect(m_queries->budgetsProvider(), nullptr, this, nullptr);
        disconnect(m_queries->transactionsAllProvider(), nullptr, this, nullptr);
    }
}

void BudgetsScreenModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    if (m_queries) {
        disconnect(m_queries->budgetsProvider(), nullptr, this, nullptr);
        disconnect(m_queries->transactionsAllProvider(), nullptr, this, nullptr);
    }
    m_queries = queries;
    m_budgetsWatch.setQuery(queries ? queries->budgetsProvider() : nullptr);
    m_transactionsWatch.setQuery(queries ? queries->transactionsAllProvider() : nullptr);
    if (queries) {
        connect(queries->budgetsProvider(), &QueryBase::dataChanged, this, &BudgetsScreenModel::refresh);
        connect(queries->transactionsAllProvider(), &QueryBase::dataChanged, this,
                &BudgetsScreenModel::refresh);
    }
    refresh();
    emit dependenciesChanged();
}

void BudgetsScreenModel::setAuth(AuthNotifier* auth) {
    const bool replaced = replaceDependency(this, m_auth, auth, [this](AuthNotifier* next) {
        connect(next, &AuthNotifier::changed, this, &BudgetsScreenModel::refresh);
    });
    if (!replaced)
        return;
    refresh();
    emit dependenciesChanged();
}

QueryBase* BudgetsScreenModel::budgets() const {
    return m_budgetsWatch.query();
}

QueryBase* BudgetsScreenModel::transactions() const {
    return m_transactionsWatch.query();
}

void BudgetsScreenModel::refresh() {
    const QString currency = m_auth ? userCurrency(m_auth->state()) : QStringLiteral("Ar");
    const QList<BudgetModel> budgets =
        m_queries ? m_queries->budgetsProvider()->value().value_or(QList<BudgetModel>())
                  : QList<BudgetModel>();
    const QList<TransactionModel> transactions =
        m_queries ? m_queries->transactionsAllProvider()->value().value_or(QList<TransactionModel>())
                  : QList<TransactionModel>();
    m_budgetRows.setCurrency(currency);
    m_budgetRows.setRecords(budgets);
    m_unforeseenRows.setRecords(Unforeseen::rowsOf(budgets, transactions, currency));
    m_summary = BudgetFigures::summaryOf(budgets, currency);
    m_total = BudgetFigures::totalOf(budgets, currency);
    m_unforeseenTotalText =
        CurrencyFormatter::format(currency, Unforeseen::totalOf(budgets, transactions, currency));
    emit figuresChanged();
}
