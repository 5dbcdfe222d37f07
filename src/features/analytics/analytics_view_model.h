#pragma once

#include "analytics_figures.h"
#include "analytics_repository.h"
#include "analytics_totals.h"
#include "bar_pair_model.h"
#include "budget_groups.h"
#include "features/auth/user_profile.h"
#include "features/common/ledger_filter.h"
#include "features/transactions/transactions_repository.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "scale_line_model.h"
#include "share_bar_model.h"
#include "trend_series.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The analytics screen's state: a period and a category that live as long as the screen, and the
// server's figures for them: the totals, the trend (income and expenses per month, or per year over a
// long period), the unforeseen share of the expenses, and the budgets' planned amounts (from the
// summary) against what was spent in their category over the period. A change of filter, or of the
// ledger, reads the figures again; the ones shown stay until the new ones arrive.
//
// The charts reach QML as item models: trend (first bar income, second expenses; the ratio is of the
// plot's height on trendScale), unforeseen (a bar's ratio is its part of a full track) and budgets
// (first planned, second actual, on budgetScale).
class AnalyticsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(TransactionsRepository* transactions READ transactions WRITE setTransactions NOTIFY
                   dependenciesChanged REQUIRED)
    Q_PROPERTY(
        AnalyticsRepository* analytics READ analytics WRITE setAnalytics NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QStringList periodChoices READ periodChoices CONSTANT)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY filterChanged)
    Q_PROPERTY(QStringList categoryChoices READ categoryChoices NOTIFY categoriesChanged)
    Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY filterChanged)
    Q_PROPERTY(AnalyticsTotals* totals READ totals CONSTANT)
    Q_PROPERTY(BarPairModel* trend READ trend CONSTANT)
    Q_PROPERTY(ScaleLineModel* trendScale READ trendScale CONSTANT)
    Q_PROPERTY(ShareBarModel* unforeseen READ unforeseen CONSTANT)
    Q_PROPERTY(QString unforeseenText READ unforeseenText NOTIFY unforeseenChanged)
    Q_PROPERTY(BarPairModel* budgets READ budgets CONSTANT)
    Q_PROPERTY(ScaleLineModel* budgetScale READ budgetScale CONSTANT)

public:
    using Clock = std::function<QDateTime()>;

    explicit AnalyticsViewModel(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    TransactionsRepository* transactions() const { return m_transactions; }
    void setTransactions(TransactionsRepository* transactions);
    AnalyticsRepository* analytics() const { return m_analytics; }
    void setAnalytics(AnalyticsRepository* analytics);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    // Tells what "now" is; the system clock unless a test sets another.
    void setClock(Clock clock);

    // The body shows, in this order of precedence: an error, the content once the summary and the
    // figures have arrived, the progress indicator until then.
    bool loading() const;
    // "Erreur: " and the failure; empty while there is none.
    QString error() const;
    bool ready() const;

    static QStringList periodChoices();
    int period() const { return int(m_filter.period); }
    void setPeriod(int period);

    // "Toutes catégories", then the labels of the period's records; a chosen label the records no
    // longer carry stays at the end, since it still narrows the figures until another choice.
    QStringList categoryChoices() const;
    int categoryIndex() const;
    // Index 0 ("Toutes catégories") removes the limit.
    Q_INVOKABLE void chooseCategory(int index);
    const QString& category() const { return m_filter.category; }

    AnalyticsTotals* totals() { return &m_totals; }
    BarPairModel* trend() { return &m_trend; }
    ScaleLineModel* trendScale() { return &m_trendScale; }
    ShareBarModel* unforeseen() { return &m_unforeseen; }
    const QString& unforeseenText() const { return m_unforeseenText; }
    BarPairModel* budgets() { return &m_budgets; }
    ScaleLineModel* budgetScale() { return &m_budgetScale; }

signals:
    void dependenciesChanged();
    void stateChanged();
    void filterChanged();
    void categoriesChanged();
    void unforeseenChanged();

private:
    AnalyticsQuery* summaryQuery() const;
    QString currency() const;
    void reload();
    QCoro::Task<> load(quint64 generation, LedgerFilter filter, QDateTime now);
    void show();
    void showTrend();
    void showBudgets();

    QPointer<QueryRegistry> m_queries;
    QPointer<TransactionsRepository> m_transactions;
    QPointer<AnalyticsRepository> m_analytics;
    QPointer<UserProfile> m_profile;
    QueryWatch m_summaryWatch;
    Clock m_clock;
    LedgerFilter m_filter{TxPeriod::ThisYear, QString()};
    quint64 m_generation = 0;
    std::optional<AnalyticsFigures> m_figures;
    // The filter and moment the figures were read for.
    LedgerFilter m_shownFilter;
    QDateTime m_shownAt;
    QString m_figuresError;
    QStringList m_categories;
    AnalyticsTotals m_totals;
    BarPairModel m_trend{TrendSeries::income, TrendSeries::expenses};
    ScaleLineModel m_trendScale;
    ShareBarModel m_unforeseen;
    QString m_unforeseenText;
    BarPairModel m_budgets{BudgetGroups::planned, BudgetGroups::actual};
    ScaleLineModel m_budgetScale;
};
