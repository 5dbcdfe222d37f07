#pragma once

#include "features/history/journal_list_model.h"
#include "query/query_registry.h"
#include "query/query_watch.h"
#include "json/iso_date_time.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The dashboard's recent journal: the few latest entries, read as one short page.
class RecentJournal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QueryRegistry* queries READ queries WRITE setQueries NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(JournalListModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // "Erreur: " and the failure; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)

public:
    using Clock = std::function<IsoDateTime()>;

    explicit RecentJournal(QObject* parent = nullptr);

    QueryRegistry* queries() const { return m_queries; }
    void setQueries(QueryRegistry* queries);
    // The local clock a row without a time shows.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    JournalListModel* entries() { return &m_entries; }
    bool loading() const;
    QString error() const;
    bool empty() const;

    // The time a row shows, in local time: its own, or the current time when it has none.
    Q_INVOKABLE QString rowTime(const JournalEntry& entry) const;

signals:
    void dependenciesChanged();
    void stateChanged();

private:
    HistoryQuery* page() const;
    void refresh();

    QPointer<QueryRegistry> m_queries;
    Clock m_clock;
    QueryWatch m_pageWatch;
    JournalListModel m_entries;
};
