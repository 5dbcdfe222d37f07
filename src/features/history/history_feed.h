#pragma once

#include "features/auth/user_profile.h"
#include "journal_list_model.h"
#include "state/query_registry.h"
#include "state/query_watch.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The journal screen's state: the whole journal, watched while the screen exists, in the backend's
// order, and the lines that say what each entry changed.
class HistoryFeed : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(UserProfile* profile READ profile WRITE setProfile NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(JournalListModel* entries READ entries CONSTANT)
    // Nothing to show yet; a refetch keeps the entries on screen.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "Erreur: " and the failure; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)

public:
    explicit HistoryFeed(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    UserProfile* profile() const { return m_profile; }
    void setProfile(UserProfile* profile);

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
    QueryWatch m_watch;
    JournalListModel m_entries;
};
