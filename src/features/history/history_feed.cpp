#include "history_feed.h"

#include "features/dashboard/dashboard_rules.h"
#include "journal_change_lines.h"

HistoryFeed::HistoryFeed(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {}

// The last watch may drop the journal, whose signal must not reach a half-destroyed feed.
HistoryFeed::~HistoryFeed() {
    unfollow();
}

void HistoryFeed::unfollow() {
    if (m_watch && m_watch->query())
        disconnect(m_watch->query(), nullptr, this, nullptr);
    m_watch.reset();
}

void HistoryFeed::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    unfollow();
    m_queries = queries;
    if (m_queries) {
        HistoryQuery* history = m_queries->historyListProvider();
        connect(history, &QueryBase::loadingChanged, this, &HistoryFeed::refresh);
        connect(history, &QueryBase::errorChanged, this, &HistoryFeed::refresh);
        connect(history, &QueryBase::dataChanged, this, &HistoryFeed::refresh);
        m_watch = std::make_unique<QueryWatch>(history);
    }
    refresh();
    emit dependenciesChanged();
}

void HistoryFeed::setAuth(AuthNotifier* auth) {
    if (auth == m_auth)
        return;
    m_auth = auth;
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
    return m_queries && !m_queries->historyListProvider()->hasData() &&
           !m_queries->historyListProvider()->hasError();
}

QString HistoryFeed::error() const {
    if (!m_queries || !m_queries->historyListProvider()->hasError())
        return {};
    return QStringLiteral("Erreur: ") + m_queries->historyListProvider()->error();
}

bool HistoryFeed::empty() const {
    return m_queries && m_queries->historyListProvider()->hasData() && m_entries.rowCount() == 0;
}

QStringList HistoryFeed::changeLines(const JournalEntry& entry) const {
    const QString currency =
        m_auth && m_auth->state().user() ? m_auth->state().user()->currency() : QStringLiteral("Ar");
    return journalChangeLines(entry.changes, currency);
}

void HistoryFeed::refresh() {
    if (m_queries) {
        const auto& value = m_queries->historyListProvider()->value();
        m_entries.setRecords(value ? *value : QList<JournalEntry>());
    }
    emit stateChanged();
}
