#pragma once

#include "core/app_prefs_notifier.h"
#include "data/iso_date_time.h"
#include "features/auth/auth_notifier.h"
#include "journal_list_model.h"
#include "state/query_registry.h"
#include "state/query_watch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// The journal screen's state: the whole journal, watched while the screen exists, in the backend's
// order, and the lines that say what each entry changed.
class HistoryFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AuthNotifier* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    // Where the journal screen stores the time of its opening, the visit the bell counts from.
    Q_PROPERTY(AppPrefsNotifier* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(JournalListModel* entries READ entries CONSTANT)
    // Nothing to show yet; a refetch keeps the entries on screen.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "Erreur: " and the failure; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)

public:
    using Clock = std::function<IsoDateTime()>;

    explicit HistoryFeed(QObject* parent = nullptr);
    ~HistoryFeed() override;

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    AuthNotifier* auth() const { return m_auth; }
    void setAuth(AuthNotifier* auth);
    AppPrefsNotifier* prefs() const { return m_prefs; }
    // Stores the visit, whatever screen opened the journal, read on the clock.
    void setPrefs(AppPrefsNotifier* prefs);
    // The local time now unless a test sets another; set it before the preferences.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    JournalListModel* entries() { return &m_entries; }
    bool loading() const;
    QString error() const;
    bool empty() const;

    // What the entry changed, formatted with the user's currency ("Ar" without a user).
    Q_INVOKABLE QStringList changeLines(const JournalEntry& entry) const;

signals:
    void dependenciesChanged();
    void stateChanged();

private:
    void refresh();
    void unfollow();

    QPointer<QueryRegistry> m_queries;
    QPointer<AuthNotifier> m_auth;
    QPointer<AppPrefsNotifier> m_prefs;
    Clock m_clock;
    std::unique_ptr<QueryWatch> m_watch;
    JournalListModel m_entries;
};
