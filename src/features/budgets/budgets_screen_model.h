#pragma once

#include "budget_figures.h"
#include "budget_table_model.h"
#include "features/auth/auth_notifier.h"
#include "state/query_registry.h"
#include "state/query_watch.h"
#include "unforeseen_table_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The budgets screen's figures: it watches the budgets and all transactions while it exists and
// turns them into the summary card, the planned-budgets rows with their total, and the
// unforeseen-and-overruns rows with theirs, every amount in the user's currency.
class BudgetsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AuthNotifier* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryBase* budgets READ budgets NOTIFY dependenciesChanged)
    Q_PROPERTY(QueryBase* transactions READ transactions NOTIFY dependenciesChanged)
    Q_PROPERTY(BudgetTableModel* budgetRows READ budgetRows CONSTANT)
    Q_PROPERTY(UnforeseenTableModel* unforeseenRows READ unforeseenRows CONSTANT)
    Q_PROPERTY(BudgetSummary summary READ summary NOTIFY figuresChanged)
    Q_PROPERTY(BudgetLine total READ total NOTIFY figuresChanged)
    Q_PROPERTY(QString unforeseenTotalText READ unforeseenTotalText NOTIFY figuresChanged)
    Q_PROPERTY(bool hasBudgets READ hasBudgets NOTIFY figuresChanged)
    // An overrun budget or an unforeseen expense to list.
    Q_PROPERTY(bool hasUnforeseen READ hasUnforeseen NOTIFY figuresChanged)

public:
    explicit BudgetsScreenModel(QObject* parent = nullptr);
    ~BudgetsScreenModel() override;

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    AuthNotifier* auth() const { return m_auth; }
    void setAuth(AuthNotifier* auth);

    QueryBase* budgets() const;
    QueryBase* transactions() const;
    BudgetTableModel* budgetRows() { return &m_budgetRows; }
    UnforeseenTableModel* unforeseenRows() { return &m_unforeseenRows; }
    const BudgetSummary& summary() const { return m_summary; }
    const BudgetLine& total() const { return m_total; }
    const QString& unforeseenTotalText() const { return m_unforeseenTotalText; }
    bool hasBudgets() const { return m_budgetRows.rowCount() > 0; }
    bool hasUnforeseen() const { return m_unforeseenRows.rowCount() > 0; }

signals:
    void dependenciesChanged();
    void figuresChanged();

private:
    void refresh();

    QPointer<QueryRegistry> m_queries;
    QPointer<AuthNotifier> m_auth;
    QueryWatch m_budgetsWatch;
    QueryWatch m_transactionsWatch;
    BudgetTableModel m_budgetRows;
    UnforeseenTableModel m_unforeseenRows;
    BudgetSummary m_summary;
    BudgetLine m_total;
    QString m_unforeseenTotalText;
};
