#pragma once

#include "features/auth/user_profile.h"
#include "journal_pages_model.h"
#include "prefs/prefs_holder.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "json/iso_date_time.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The journal screen's state: the journal newest first, a page of 50 at a time as the user scrolls
// (the first page watched while the screen exists, so a change elsewhere shows at the top), and the
// lines that say what each entry changed.
class HistoryFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    // Where the journal screen stores the time of its opening, the visit the bell counts from.
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(JournalPagesModel* entries READ entries CONSTANT)
    // Nothing to show yet; a refetch keeps the entries on screen.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "Erreur: " and the failure of the first page; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    // The next page is being read: the list ends with a loading row.
    Q_PROPERTY(bool readingMore READ readingMore NOTIFY stateChanged)
    // "Erreur: " and the failure of the last older page; the next scroll to the end tries again.
    Q_PROPERTY(QString moreError READ moreError NOTIFY stateChanged)

public:
    using Clock = std::function<IsoDateTime()>;
    // Reads the page of older entries after a cursor.
    using PageReader = std::function<QCoro::Task<JournalPage>(QString before)>;

    explicit HistoryFeed(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);
    PrefsHolder* prefs() const { return m_prefs; }
    // Stores the visit, whatever screen opened the journal, read on the clock.
    void setPrefs(PrefsHolder* prefs);
    // The local time now unless a test sets another; set it before the preferences.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    JournalPagesModel* entries() { return &m_entries; }
    bool loading() const;
    QString error() const;
    bool empty() const;
    bool hasMore() const { return !m_next.isEmpty(); }
    bool readingMore() const { return m_readingMore; }
    const QString& moreError() const { return m_moreError; }

    // What the entry changed, formatted with the user's currency ("Ar" without a user).
    Q_INVOKABLE QStringList changeLines(const JournalEntry& entry) const;

signals:
    void dependenciesChanged();
    void stateChanged();

private:
    HistoryQuery* firstPage() const;
    // The first page (re)loaded: it replaces the top of the list, and the older pages already read
    // stay below it.
    void refresh();
    void updateMore();
    QCoro::Task<> readMore();

    QPointer<QueryRegistry> m_queries;
    QPointer<UserProfile> m_profile;
    QPointer<PrefsHolder> m_prefs;
    Clock m_clock;
    QueryWatch m_watch;
    JournalPagesModel m_entries;
    // The cursor of the next older page; empty when the last page has been read.
    QString m_next;
    bool m_readingMore = false;
    QString m_moreError;
};
