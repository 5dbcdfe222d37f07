#pragma once

#include "core/app_prefs_notifier.h"
#include "data/iso_date_time.h"
#include "features/auth/user_profile.h"
#include "journal_list_model.h"
#include "state/query_registry.h"
#include "state/query_watch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The journal screen's state: the whole journal, watched while the screen exists, in the backend's
// order, and the lines that say what each entry changed.
class HistoryFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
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

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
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
    HistoryQuery* journal() const;
    void refresh();

    QPointer<QueryRegistry> m_queries;
    QPointer<UserProfile> m_profile;
    QPointer<AppPrefsNotifier> m_prefs;
    Clock m_clock;
    QueryWatch m_watch;
    JournalListModel m_entries;
};
