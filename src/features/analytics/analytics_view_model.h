#pragma once

#include "core/app_theme_notifier.h"
#include "data/tx_period.h"
#include "features/auth/user_profile.h"
#include "scale_line_model.h"
#include "state/query_registry.h"
#include "state/query_watch.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The analytics screen's state: the summary's totals and planned-versus-actual groups, and the
// monthly trend and unforeseen share of every loaded transaction, narrowed by a period and a category
// that live as long as the screen. Watches the summary and the full transactions list while it exists.
//
// The bars reach QML as lists of maps, one per bar, oldest month or first category first:
// - trendBars: height, name ("mars 2026 : 12 500 Ar", also the tooltip);
// - unforeseenBars: shown (false for a month without expenses), height, percent ("12%"), name; a bar
//   stands in a track of unforeseenTrackHeight, the height of a month spent entirely on the unforeseen;
// - budgetGroups: label (the category), name, and for "planned" and "actual" each: ratio (of the
//   plot's height), color, tip (the tooltip's text).
// The charts' value scales reach QML as item models (trendScale: the ratio is of the bars' 140-unit
// span; budgetScale).
class AnalyticsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AppThemeNotifier* theme READ theme WRITE setTheme NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QStringList periodChoices READ periodChoices CONSTANT)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY filterChanged)
    Q_PROPERTY(QStringList categoryChoices READ categoryChoices NOTIFY categoriesChanged)
    Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY filterChanged)
    Q_PROPERTY(QString incomeText READ incomeText NOTIFY totalsChanged)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY totalsChanged)
    Q_PROPERTY(QVariantList trendBars READ trendBars NOTIFY trendChanged)
    Q_PROPERTY(ScaleLineModel* trendScale READ trendScale CONSTANT)
    Q_PROPERTY(QVariantList unforeseenBars READ unforeseenBars NOTIFY trendChanged)
    Q_PROPERTY(QString unforeseenText READ unforeseenText NOTIFY trendChanged)
    Q_PROPERTY(double unforeseenTrackHeight READ unforeseenTrackHeight CONSTANT)
    Q_PROPERTY(QVariantList budgetGroups READ budgetGroups NOTIFY budgetsChanged)
    Q_PROPERTY(ScaleLineModel* budgetScale READ budgetScale CONSTANT)

public:
    using Clock = std::function<QDate()>;

    explicit AnalyticsViewModel(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    AppThemeNotifier* theme() const { return m_theme; }
    void setTheme(AppThemeNotifier* theme);
    // Tells what "today" is; the system's local date unless a test sets another.
    void setClock(Clock clock);

    // The body shows, in this order of precedence: the summary's error, its content once it has
    // arrived, the progress indicator until then.
    bool loading() const;
    // "Erreur: " and the summary's failure; empty while there is none.
    QString error() const;
    bool ready() const;

    static QStringList periodChoices();
    int period() const { return int(m_period); }
    void setPeriod(int period);

    // "Toutes catégories", then the labels of the loaded transactions.
    QStringList categoryChoices() const;
    int categoryIndex() const;
    // Index 0 ("Toutes catégories") removes the limit.
    Q_INVOKABLE void chooseCategory(int index);
    const QString& category() const { return m_category; }

    QString incomeText() const;
    QString expensesText() const;
    const QVariantList& trendBars() const { return m_trendBars; }
    ScaleLineModel* trendScale() { return &m_trendScale; }
    const QVariantList& unforeseenBars() const { return m_unforeseenBars; }
    const QString& unforeseenText() const { return m_unforeseenText; }
    static double unforeseenTrackHeight();
    const QVariantList& budgetGroups() const { return m_budgetGroups; }
    ScaleLineModel* budgetScale() { return &m_budgetScale; }

signals:
    void dependenciesChanged();
    void stateChanged();
    void filterChanged();
    void categoriesChanged();
    void totalsChanged();
    void trendChanged();
    void budgetsChanged();

private:
    AnalyticsQuery* summaryQuery() const;
    TransactionsQuery* transactionsQuery() const;
    // The loaded transactions when the trend is drawn from them; null while they are loading, failed
    // or empty, when the trend draws the summary's figures instead.
    const QList<TransactionModel>* usableTransactions() const;
    QString currency() const;
    void onSummary();
    void onTransactions();

    void recomputeCategories();
    void recomputeTrend();
    void recomputeBudgets();

    QPointer<QueryRegistry> m_queries;
    QPointer<UserProfile> m_profile;
    QPointer<AppThemeNotifier> m_theme;
    QueryWatch m_summaryWatch;
    QueryWatch m_transactionsWatch;
    Clock m_clock;
    TxPeriod m_period = TxPeriod::ThisYear;
    QString m_category;
    QStringList m_categories;
    QVariantList m_trendBars;
    ScaleLineModel m_trendScale;
    QVariantList m_unforeseenBars;
    QString m_unforeseenText;
    QVariantList m_budgetGroups;
    ScaleLineModel m_budgetScale;
};
