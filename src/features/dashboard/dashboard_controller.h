#pragma once

#include "core/app_prefs_notifier.h"
#include "data/iso_date_time.h"
#include "expense_slices.h"
#include "features/auth/user_profile.h"
#include "features/history/journal_list_model.h"
#include "router/app_router.h"
#include "state/query_registry.h"
#include "state/query_watch.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The dashboard's state and rules: the header (greeting, name, initials, the badge of new journal
// entries), the balance card, the expense ring with its highlighted slice, and the five most recent
// journal entries. It watches the summary, the journal and the first transactions page while it
// exists. Each group of properties has its own signal.
class DashboardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppPrefsNotifier* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY dependenciesChanged REQUIRED)

    Q_PROPERTY(QString greeting READ greeting NOTIFY headerChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY headerChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY headerChanged)
    Q_PROPERTY(int newEntries READ newEntries NOTIFY headerChanged)
    // Empty when no badge is shown.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY headerChanged)

    // Nothing to show yet: the balance card shows a progress indicator.
    Q_PROPERTY(bool summaryLoading READ summaryLoading NOTIFY summaryChanged)
    // "Err" when the summary failed.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY summaryChanged)
    Q_PROPERTY(QString incomeText READ incomeText NOTIFY summaryChanged)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY summaryChanged)

    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
    Q_PROPERTY(QString historyError READ historyError NOTIFY historyChanged)
    Q_PROPERTY(bool historyEmpty READ historyEmpty NOTIFY historyChanged)
    // The first five entries of the journal.
    Q_PROPERTY(JournalListModel* recentEntries READ recentEntries CONSTANT)

    Q_PROPERTY(bool chartLoading READ chartLoading NOTIFY chartChanged)
    Q_PROPERTY(QString chartError READ chartError NOTIFY chartChanged)
    // One map per slice: label, percentText, valueText, color, labelColor, startAngle, sweepAngle,
    // accessibleName.
    Q_PROPERTY(QVariantList slices READ slices NOTIFY chartChanged)
    // The highlighted slice; -1 for none.
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY touchedIndexChanged)
    // The radius of the ring's empty centre.
    Q_PROPERTY(qreal holeRadius READ holeRadius CONSTANT)

public:
    using Clock = std::function<IsoDateTime()>;

    explicit DashboardController(QObject* parent = nullptr);

    AppPrefsNotifier* prefs() const { return m_prefs; }
    void setPrefs(AppPrefsNotifier* prefs);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router) { m_router = router; }
    // The local clock, read at every rebuild and when the journal is opened.
    void setClock(Clock clock);

    QString greeting() const;
    QString displayName() const;
    QString initials() const;
    int newEntries() const;
    QString badgeText() const;

    bool summaryLoading() const;
    QString balanceText() const;
    QString incomeText() const;
    QString expensesText() const;

    bool historyLoading() const;
    QString historyError() const;
    bool historyEmpty() const;
    JournalListModel* recentEntries() { return &m_recent; }

    bool chartLoading() const;
    QString chartError() const;
    QVariantList slices() const;
    const QList<ChartData>& chartData() const { return m_slices; }
    int touchedIndex() const { return m_touchedIndex; }
    void setTouchedIndex(int index);

    // Pushes "/history"; the journal screen stores the time of the visit.
    Q_INVOKABLE void openHistory();
    // The time a dashboard row shows: its own, or the current local time when it has none.
    Q_INVOKABLE QString rowTime(const JournalEntry& entry) const;
    // Highlights the slice under a pointer at (x, y) from the ring's centre; -1 when there is none.
    Q_INVOKABLE void pointAt(qreal x, qreal y);
    // The next or previous slice, wrapping; from no highlight, the first or the last.
    Q_INVOKABLE void highlightNext(int step);
    // Where the slice's label sits, from the ring's centre, given the current highlight.
    Q_INVOKABLE QPointF labelPoint(int index) const;
    Q_INVOKABLE qreal outerRadius(int index) const;
    static qreal holeRadius() { return ExpenseSlices::holeRadius; }

signals:
    void dependenciesChanged();
    void headerChanged();
    void summaryChanged();
    void historyChanged();
    void chartChanged();
    void touchedIndexChanged();

private:
    QString currency() const;
    void onHistory();
    void onTransactions();
    AnalyticsQuery* summary() const;
    HistoryQuery* journal() const;
    TransactionsQuery* page() const;

    QPointer<AppPrefsNotifier> m_prefs;
    QPointer<UserProfile> m_profile;
    QPointer<QueryRegistry> m_queries;
    QPointer<AppRouter> m_router;
    Clock m_clock;
    QueryWatch m_summaryWatch;
    QueryWatch m_journalWatch;
    // The first transactions page, which the ring is drawn from.
    QueryWatch m_pageWatch;
    JournalListModel m_recent;
    QList<ChartData> m_slices;
    int m_touchedIndex = -1;
};
