/*
 * Feeds the dashboard from three queries of one registry: the summary, the journal and the first
 * transactions page. The balance texts are read from the summary on demand, while the journal and
 * the transactions are first reduced to m_recent and m_slices by onHistory and onTransactions.
 * Those two handlers run on each query change and again when the registry is replaced, then emit
 * the signals of the groups they affect. Pointer and keyboard highlighting both go through
 * setTouchedIndex, and the ring's geometry is computed from m_slices and that index.
 */
#include "dashboard_controller.h"

#include "core/currency_formatter.h"
#include "core/percent_formatter.h"
#include "dashboard_rules.h"
#include "state/dependency_slot.h"

#include <QVariantMap>

namespace {
constexpr int recentCount = 5;
} // namespace

DashboardController::DashboardController(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {
    m_summaryWatch.follow(this, &DashboardController::summaryChanged);
    // The journal and the page go through handlers rather than straight to a signal, since the
    // rows and slices kept here must be rebuilt before the view reads them.
    m_journalWatch.follow(this, &DashboardController::onHistory);
    m_pageWatch.follow(this, &DashboardController::onTransactions);
}

void DashboardController::setPrefs(AppPrefsNotifier* prefs) {
    const bool replaced = replaceDependency(this, m_prefs, prefs, [this](AppPrefsNotifier* next) {
        connect(next, &AppPrefsNotifier::changed, this, &DashboardController::headerChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit headerChanged();
}

void DashboardController::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        // The header shows the profile's name and initials, and the summary and chart texts are
        // written in its currency. The slices themselves hold plain amounts, so signalling is
        // enough and m_slices is not rebuilt.
        connect(next, &UserProfile::changed, this, [this] {
            emit headerChanged();
            emit summaryChanged();
            emit chartChanged();
        });
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit headerChanged();
}

AnalyticsQuery* DashboardController::summary() const {
    return m_queries ? m_queries->dashboardAnalyticsProvider() : nullptr;
}

HistoryQuery* DashboardController::journal() const {
    return m_queries ? m_queries->historyListProvider() : nullptr;
}

TransactionsQuery* DashboardController::page() const {
    return m_queries ? m_queries->transactionsPage(1) : nullptr;
}

void DashboardController::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    // The three lookups below read m_queries, so it has to be replaced first.
    m_queries = queries;
    m_summaryWatch.setQuery(summary());
    m_journalWatch.setQuery(journal());
    m_pageWatch.setQuery(page());
    emit dependenciesChanged();
    emit summaryChanged();
    // Called directly so that the rows and slices of the previous registry are replaced at once,
    // or emptied when the new registry is null. Each handler emits its own signals.
    onHistory();
    onTransactions();
}

void DashboardController::setClock(Clock clock) {
    // The clock is called without a check, so it must hold a callable: an empty std::function
    // would throw at the next greeting.
    m_clock = std::move(clock);
    emit headerChanged();
}

QString DashboardController::currency() const {
    return UserProfile::currencyOf(m_profile);
}

QString DashboardController::greeting() const {
    return DashboardRules::greeting(m_clock().dateTime.toLocalTime().time());
}

QString DashboardController::displayName() const {
    const QString name = m_profile ? m_profile->displayName() : QString();
    return name.isEmpty() ? QStringLiteral("Utilisateur") : name;
}

QString DashboardController::initials() const {
    // With no profile, the initials come from the same rule applied to an absent name.
    return m_profile ? m_profile->initials() : UserProfile::initialsOf(std::nullopt);
}

int DashboardController::newEntries() const {
    // A failed or unfinished journal counts as no new entries, which leaves the badge hidden. The
    // checks run left to right, so the value is only dereferenced once it is known to exist.
    if (!journal() || journal()->hasError() || !journal()->value())
        return 0;
    return DashboardRules::newEntries(*journal()->value(),
                                      m_prefs ? m_prefs->state().lastHistoryVisit : std::nullopt);
}

QString DashboardController::badgeText() const {
    return DashboardRules::badgeText(newEntries());
}

bool DashboardController::summaryLoading() const {
    return !summary() || summary()->firstLoad();
}

QString DashboardController::balanceText() const {
    // Only the balance reports a failure as "Err"; income and expenses fall back to zero. A
    // summary that has not failed but has no value yet gives a balance of zero.
    if (!summary() || summary()->hasError())
        return QStringLiteral("Err");
    const auto& value = summary()->value();
    return CurrencyFormatter::format(currency(), value ? value->income() - value->expenses() : 0.0);
}

QString DashboardController::incomeText() const {
    const bool shown = summary() && !summary()->hasError() && summary()->value();
    return CurrencyFormatter::format(currency(), shown ? summary()->value()->income() : 0.0);
}

QString DashboardController::expensesText() const {
    const bool shown = summary() && !summary()->hasError() && summary()->value();
    return CurrencyFormatter::format(currency(), shown ? summary()->value()->expenses() : 0.0);
}

bool DashboardController::historyLoading() const {
    return !journal() || journal()->firstLoad();
}

QString DashboardController::historyError() const {
    return journal() ? journal()->errorMessage() : QString();
}

bool DashboardController::historyEmpty() const {
    // Requires data as well as zero rows, so a journal still loading is not announced as empty.
    return journal() && journal()->hasData() && m_recent.rowCount() == 0;
}

void DashboardController::onHistory() {
    QList<JournalEntry> recent;
    // QList::first(n) needs n to be no larger than the list, hence the minimum: a journal of 3
    // entries gives 3 rows, one of 40 gives 5. The explicit type reconciles the int constant with
    // the list's qsizetype.
    if (journal() && journal()->value())
        recent = journal()->value()->first(std::min<qsizetype>(recentCount, journal()->value()->size()));
    m_recent.setRecords(recent);
    emit historyChanged();
    // The badge is counted from the same journal, so the header has to be read again too.
    emit headerChanged();
}

bool DashboardController::chartLoading() const {
    return !page() || page()->firstLoad();
}

QString DashboardController::chartError() const {
    return page() ? page()->errorMessage() : QString();
}

void DashboardController::onTransactions() {
    // Kept as a member so that drawing, hit testing and label placement all work on the same list.
    // Without a value the ring is emptied.
    m_slices =
        page() && page()->value() ? ExpenseSlices::fromTransactions(*page()->value()) : QList<ChartData>();
    emit chartChanged();
}

QVariantList DashboardController::slices() const {
    QVariantList shown;
    // Colour and angles go by position in m_slices, so the index of a map in the result is also
    // the one that touchedIndex, labelPoint and outerRadius expect.
    for (int i = 0; i < m_slices.size(); ++i) {
        const ChartData& slice = m_slices[i];
        const QString percent = PercentFormatter::format(slice.percent);
        const QString value = CurrencyFormatter::format(currency(), slice.value);
        shown.append(QVariantMap{
            {QStringLiteral("label"), slice.label},
            {QStringLiteral("percentText"), percent},
            {QStringLiteral("valueText"), value},
            {QStringLiteral("color"), ExpenseSlices::colourOf(i)},
            // White bold type reads at 3:1 or more on every colour of the palette.
            {QStringLiteral("labelColor"), QColor(Qt::white)},
            {QStringLiteral("startAngle"), ExpenseSlices::startAngle(m_slices, i)},
            {QStringLiteral("sweepAngle"), ExpenseSlices::sweepAngle(m_slices, i)},
            {QStringLiteral("accessibleName"),
             QStringLiteral("%1 : %2, %3").arg(slice.label, percent, value)},
        });
    }
    return shown;
}

void DashboardController::setTouchedIndex(int index) {
    // Pointer moves within one slice give the same index again and stay silent. The index is
    // stored without a range check.
    if (index == m_touchedIndex)
        return;
    m_touchedIndex = index;
    emit touchedIndexChanged();
}

void DashboardController::openHistory() {
    if (m_router)
        m_router->push(QStringLiteral("/history"));
}

QString DashboardController::rowTime(const JournalEntry& entry) const {
    if (!entry.rowTime.isEmpty())
        return entry.rowTime;
    // Read from the clock on each call, so a row without its own time shows the moment at which it
    // was asked for.
    return m_clock().dateTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

void DashboardController::pointAt(qreal x, qreal y) {
    // The current highlight is passed along because a slice's outer radius depends on it, as
    // outerRadius shows.
    setTouchedIndex(ExpenseSlices::hitTest(m_slices, QPointF(x, y), m_touchedIndex));
}

void DashboardController::highlightNext(int step) {
    const int count = int(m_slices.size());
    if (count == 0)
        return;
    // onTransactions leaves the index alone, so it can point past the end of a shorter list; that
    // is treated like no highlight.
    if (m_touchedIndex < 0 || m_touchedIndex >= count)
        setTouchedIndex(step > 0 ? 0 : count - 1);
    else
        setTouchedIndex(((m_touchedIndex + step) % count + count) % count);
}

QPointF DashboardController::labelPoint(int index) const {
    return ExpenseSlices::labelPoint(m_slices, index, m_touchedIndex);
}

qreal DashboardController::outerRadius(int index) const {
    return ExpenseSlices::outerRadius(index, m_touchedIndex);
}
