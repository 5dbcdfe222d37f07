#include "history_feed.h"

#include "features/dashboard/dashboard_rules.h"
#include "journal_change_lines.h"

HistoryFeed::HistoryFeed(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {
    m_watch.follow(this, &HistoryFeed::refresh);
}

HistoryQuery* HistoryFeed::journal() const {
    return m_queries ? m_queries->historyListProvider() : nullptr;
}

void HistoryFeed::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    m_watch.setQuery(journal());
    refresh();
    emit dependenciesChanged();
}

void HistoryFeed::setProfile(UserProfile* profile) {
    if (profile == m_profile)
        return;
    m_profile = profile;
    emit dependenciesChanged();
}

void HistoryFeed::setPrefs(AppPrefsNotifier* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    emit dependenciesChanged();
    if (!m_prefs)
        return;
    try {
        m_prefs->setLastHistoryVisit(DashboardRules::visitText(m_clock()));
    } catch (const PreferenceStore::Error&) {
        // The visit goes unrecorded: the badge stays until a later visit is stored.
    }
}

bool HistoryFeed::loading() const {
    return journal() && journal()->firstLoad();
}

QString HistoryFeed::error() const {
    return journal() ? journal()->errorMessage() : QString();
}

bool HistoryFeed::empty() const {
    return journal() && journal()->hasData() && !journal()->hasError() && m_entries.rowCount() == 0;
}

QStringList HistoryFeed::changeLines(const JournalEntry& entry) const {
    return journalChangeLines(entry.changes, UserProfile::currencyOf(m_profile));
}

void HistoryFeed::refresh() {
    if (journal())
        m_entries.setRecords(journal()->value().value_or(QList<JournalEntry>()));
    emit stateChanged();
}
