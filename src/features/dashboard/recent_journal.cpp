/*
 * Exposes the entries of the recent history query as a list model with loading, error and empty
 * states. Each notice from the watched query, and each change of registry, runs refresh(), which
 * copies the page's items into the model.
 */
#include "recent_journal.h"

#include "dashboard_rules.h"

RecentJournal::RecentJournal(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {
    m_pageWatch.follow(this, &RecentJournal::refresh);
}

void RecentJournal::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    m_pageWatch.setQuery(page());
    refresh();
    emit dependenciesChanged();
}

HistoryQuery* RecentJournal::page() const {
    return m_queries ? m_queries->recentHistoryProvider() : nullptr;
}

void RecentJournal::refresh() {
    // The records are set before the signal because empty() counts the model's rows. Without a
    // value the list is cleared.
    m_entries.setRecords(page() && page()->value() ? page()->value()->items : QList<JournalEntry>());
    emit stateChanged();
}

bool RecentJournal::loading() const {
    return !page() || page()->firstLoad();
}

QString RecentJournal::error() const {
    return page() ? page()->errorMessage() : QString();
}

bool RecentJournal::empty() const {
    return page() && page()->hasData() && m_entries.rowCount() == 0;
}

QString RecentJournal::rowTime(const JournalEntry& entry) const {
    // An entry's own time text is returned unchanged; only the clock's time is formatted here.
    if (!entry.rowTime.isEmpty())
        return entry.rowTime;
    return m_clock().dateTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
