#pragma once

#include "budget_figures.h"
#include "budget_table_model.h"
#include "features/auth/user_profile.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "unforeseen_table_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The budgets screen's figures: it watches the budgets and the current month's unforeseen expenses
// while it exists and turns them into the summary card, the planned-budgets rows with their total,
// and the unforeseen-and-overruns rows with theirs, every amount in the user's currency.
class BudgetsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    // Each list's state: nothing to show yet, its failure ("Erreur: …", empty while none), or ready.
    Q_PROPERTY(bool budgetsLoading READ budgetsLoading NOTIFY stateChanged)
    Q_PROPERTY(QString budgetsError READ budgetsError NOTIFY stateChanged)
    Q_PROPERTY(bool budgetsReady READ budgetsReady NOTIFY stateChanged)
    Q_PROPERTY(bool transactionsLoading READ transactionsLoading NOTIFY stateChanged)
    Q_PROPERTY(QString transactionsError READ transactionsError NOTIFY stateChanged)
    Q_PROPERTY(bool transactionsReady READ transactionsReady NOTIFY stateChanged)
    Q_PROPERTY(BudgetTableModel* budgetRows READ budgetRows CONSTANT)
    Q_PROPERTY(UnforeseenTableModel* unforeseenRows READ unforeseenRows CONSTANT)
    Q_PROPERTY(BudgetSummary summary READ summary NOTIFY figuresChanged)
    Q_PROPERTY(BudgetLine total READ total NOTIFY figuresChanged)
    Q_PROPERTY(QString unforeseenTotalText READ unforeseenTotalText NOTIFY figuresChanged)
    Q_PROPERTY(bool hasBudgets READ hasBudgets NOTIFY figuresChanged)
    // An overrun budget or an unforeseen expense to list.
    Q_PROPERTY(bool hasUnforeseen READ hasUnforeseen NOTIFY figuresChanged)
    // The transactions have loaded and nothing is unforeseen or overrun.
    Q_PROPERTY(bool unforeseenEmpty READ unforeseenEmpty NOTIFY figuresChanged)

public:
    explicit BudgetsScreenModel(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);

    bool budgetsLoading() const;
    QString budgetsError() const;
    bool budgetsReady() const;
    bool transactionsLoading() const;
    QString transactionsError() const;
    bool transactionsReady() const;
    BudgetTableModel* budgetRows() { return &m_budgetRows; }
    UnforeseenTableModel* unforeseenRows() { return &m_unforeseenRows; }
    const BudgetSummary& summary() const { return m_summary; }
    const BudgetLine& total() const { return m_total; }
    const QString& unforeseenTotalText() const { return m_unforeseenTotalText; }
    bool hasBudgets() const { return m_budgetRows.rowCount() > 0; }
    bool hasUnforeseen() const { return m_unforeseenRows.rowCount() > 0; }
    bool unforeseenEmpty() const { return transactionsReady() && !hasUnforeseen(); }

signals:
    void dependenciesChanged();
    void stateChanged();
    void figuresChanged();

private:
    BudgetsQuery* budgetsQuery() const;
    TransactionsQuery* transactionsQuery() const;
    void refresh();

    QPointer<QueryRegistry> m_queries;
    QPointer<UserProfile> m_profile;
    QueryWatch m_budgetsWatch;
    QueryWatch m_transactionsWatch;
    BudgetTableModel m_budgetRows;
    UnforeseenTableModel m_unforeseenRows;
    BudgetSummary m_summary;
    BudgetLine m_total;
    QString m_unforeseenTotalText;
};
