/*
 * Joins a watched first page and older pages read on demand into one journal list. The view's
 * fetchMore() raises moreWanted, which starts readMore(); refresh() merges each new first page
 * with the older entries already shown. Both share the cursor m_next, which must match the last
 * entry in the list, and both finish in updateMore() to tell the model and the view.
 */
#include "history_feed.h"

#include "async/detached.h"
#include "features/dashboard/dashboard_rules.h"
#include "journal_change_lines.h"
#include "ui/error_text.h"

HistoryFeed::HistoryFeed(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {
    m_watch.follow(this, &HistoryFeed::refresh);
    // A signal handler can't await the read, so the coroutine is handed to detached().
    connect(&m_entries, &JournalPagesModel::moreWanted, this,
            [this] { detached(readMore(), "Reading older journal entries"); });
}

HistoryQuery* HistoryFeed::firstPage() const {
    return m_queries ? m_queries->historyListProvider() : nullptr;
}

void HistoryFeed::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    m_watch.setQuery(firstPage());
    refresh();
    emit dependenciesChanged();
}

void HistoryFeed::setProfile(UserProfile* profile) {
    if (profile == m_profile)
        return;
    m_profile = profile;
    emit dependenciesChanged();
}

void HistoryFeed::setPrefs(PrefsHolder* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    emit dependenciesChanged();
    if (!m_prefs)
        return;
    try {
        // The visit is stored before the registry is told of it; if storing throws,
        // historyVisited() is skipped.
        m_prefs->setLastHistoryVisit(DashboardRules::visitText(m_clock()));
        if (m_queries)
            m_queries->historyVisited();
    } catch (const PreferenceStore::Error&) {
        // The visit goes unrecorded: the badge stays until a later visit is stored.
    }
}

bool HistoryFeed::loading() const {
    return firstPage() && firstPage()->firstLoad();
}

QString HistoryFeed::error() const {
    return firstPage() ? firstPage()->errorMessage() : QString();
}

bool HistoryFeed::empty() const {
    return firstPage() && firstPage()->hasData() && !firstPage()->hasError() && m_entries.rowCount() == 0;
}

QStringList HistoryFeed::changeLines(const JournalEntry& entry) const {
    return journalChangeLines(entry.changes, UserProfile::currencyOf(m_profile));
}

void HistoryFeed::refresh() {
    if (!firstPage() || !firstPage()->value()) {
        // Without a first page the older entries go too, and with them the cursor, so nothing more
        // can be fetched.
        m_entries.setRecords({});
        m_next.clear();
        updateMore();
        return;
    }
    const JournalPage& page = *firstPage()->value();
    QList<JournalEntry> entries = page.items;
    QString next = page.next;
    // The journal only grows at the top, so the entries read below the new first page's last one
    // are still the ones that follow it.
    const QList<JournalEntry>& shown = m_entries.records();
    // Looks for the new page's last entry in the current list. With 5 4 3 2 1 shown and a new page
    // 6 5 4, entry 4 is found and 3 2 1 are kept below it.
    const auto last = page.items.isEmpty()
                          ? shown.cend()
                          : std::find_if(shown.cbegin(), shown.cend(),
                                         [&](const JournalEntry& e) { return e.id == page.items.last().id; });
    if (last != shown.cend() && last + 1 != shown.cend()) {
        entries.append(QList<JournalEntry>(last + 1, shown.cend()));
        // The list still ends at the same old entry, so the old cursor stays valid. When no older
        // tail is kept, the new page's own cursor is used.
        next = m_next;
    }
    m_entries.setRecords(entries);
    m_next = next;
    updateMore();
}

void HistoryFeed::updateMore() {
    // Withdrawn during a read, so a view that stays at the end doesn't ask again.
    m_entries.setMore(hasMore() && !m_readingMore);
    emit stateChanged();
}

QCoro::Task<> HistoryFeed::readMore() {
    if (!m_queries || m_next.isEmpty() || m_readingMore)
        co_return;
    // The feed may be destroyed while the read is suspended; after the await no member is touched
    // until this pointer has been checked.
    const QPointer<HistoryFeed> alive(this);
    const QString cursor = m_next;
    // Set before updateMore() and the await, so a second request returns at the guard above.
    m_readingMore = true;
    m_moreError.clear();
    updateMore();
    std::optional<JournalPage> page;
    QString failure;
    try {
        page = co_await m_queries->historyPageBefore(cursor);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!alive)
        co_return;
    // Cleared even for a stale page, otherwise no further page could be read.
    m_readingMore = false;
    // A first page that moved the list on meanwhile makes this page stale.
    if (page && cursor == m_next) {
        QList<JournalEntry> entries = m_entries.records();
        entries.append(page->items);
        m_entries.setRecords(entries);
        m_next = page->next;
    }
    // The cursor was not advanced, so the next attempt asks for the same page.
    if (!page)
        m_moreError = QStringLiteral("Erreur: ") + failure;
    updateMore();
}
