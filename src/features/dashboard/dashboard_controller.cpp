#include "dashboard_controller.h"

#include "core/currency_formatter.h"
#include "dashboard_rules.h"
#include "state/dependency_slot.h"

#include <QVariantMap>

namespace {
constexpr int recentCount = 5;

const std::optional<User> noUser;
} // namespace

DashboardController::DashboardController(QObject* parent)
    : QObject(parent)
    , m_clock(&DashboardRules::now) {}

// The last watch may drop a query's data, whose signal must not reach a half-destroyed controller.
DashboardController::~DashboardController() {
    unfollow();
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

void DashboardController::setAuth(AuthNotifier* auth) {
    const bool replaced = replaceDependency(this, m_auth, auth, [this](AuthNotifier* next) {
        connect(next, &AuthNotifier::changed, this, [this] {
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

template <typename Signal> void DashboardController::follow(QueryBase* query, Signal signal) {
    for (const auto change : {&QueryBase::loadingChanged, &QueryBase::errorChanged, &QueryBase::dataChanged})
        connect(query, change, this, signal);
    m_watches.push_back(std::make_unique<QueryWatch>(query));
}

void DashboardController::unfollow() {
    for (const auto& watch : m_watches) {
        if (watch->query())
            disconnect(watch->query(), nullptr, this, nullptr);
    }
    m_watches.clear();
}

void DashboardController::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    unfollow();
    m_queries = queries;
    m_page = nullptr;
    if (m_queries) {
        follow(m_queries->dashboardAnalyticsProvider(), &DashboardController::summaryChanged);
        follow(m_queries->historyListProvider(), &DashboardController::onHistory);
        m_page = m_queries->transactionsPage(1);
        follow(m_page, &DashboardController::onTransactions);
    }
    emit dependenciesChanged();
    emit summaryChanged();
    onHistory();
    onTransactions();
}

void DashboardController::setClock(Clock clock) {
    m_clock = std::move(clock);
    emit headerChanged();
}

const std::optional<User>& DashboardController::user() const {
    return m_auth ? m_auth->state().user() : noUser;
}

QString DashboardController::currency() const {
    return user() ? user()->currency() : QStringLiteral("Ar");
}

QString DashboardController::greeting() const {
    return DashboardRules::greeting(m_clock().dateTime.toLocalTime().time());
}

QString DashboardController::displayName() const {
    return DashboardRules::displayName(user());
}

QString DashboardController::initials() const {
    return DashboardRules::initials(user());
}

int DashboardController::newEntries() const {
    if (!m_queries || m_queries->historyListProvider()->hasError())
        return 0;
    const auto& journal = m_queries->historyListProvider()->value();
    if (!journal)
        return 0;
    return DashboardRules::newEntries(*journal, m_prefs ? m_prefs->state().lastHistoryVisit : std::nullopt);
}

QString DashboardController::badgeText() const {
    return DashboardRules::badgeText(newEntries());
}

bool DashboardController::summaryLoading() const {
    if (!m_queries)
        return true;
    const AnalyticsQuery* summary = m_queries->dashboardAnalyticsProvider();
    return !summary->hasData() && !summary->hasError();
}

QString DashboardController::balanceText() const {
    if (!m_queries || m_queries->dashboardAnalyticsProvider()->hasError())
        return QStringLiteral("Err");
    const auto& summary = m_queries->dashboardAnalyticsProvider()->value();
    return CurrencyFormatter::format(currency(), summary ? summary->income() - summary->expenses() : 0.0);
}

QString DashboardController::incomeText() const {
    const AnalyticsQuery* summary = m_queries ? m_queries->dashboardAnalyticsProvider() : nullptr;
    const bool shown = summary && !summary->hasError() && summary->value();
    return CurrencyFormatter::format(currency(), shown ? summary->value()->income() : 0.0);
}

QString DashboardController::expensesText() const {
    const AnalyticsQuery* summary = m_queries ? m_queries->dashboardAnalyticsProvider() : nullptr;
    const bool shown = summary && !summary->hasError() && summary->value();
    return CurrencyFormatter::format(currency(), shown ? summary->value()->expenses() : 0.0);
}

bool DashboardController::historyLoading() const {
    if (!m_queries)
        return true;
    const HistoryQuery* history = m_queries->historyListProvider();
    return !history->hasData() && !history->hasError();
}

QString DashboardController::historyError() const {
    if (!m_queries || !m_queries->historyListProvider()->hasError())
        return {};
    return QStringLiteral("Erreur: ") + m_queries->historyListProvider()->error();
}

bool DashboardController::historyEmpty() const {
    return m_queries && m_queries->historyListProvider()->hasData() && m_recent.rowCount() == 0;
}

void DashboardController::onHistory() {
    QList<JournalEntry> recent;
    if (m_queries) {
        if (const auto& journal = m_queries->historyListProvider()->value())
            recent = journal->first(std::min<qsizetype>(recentCount, journal->size()));
    }
    m_recent.setRecords(recent);
    emit historyChanged();
    emit headerChanged();
}

bool DashboardController::chartLoading() const {
    return !m_page || (!m_page->hasData() && !m_page->hasError());
}

QString DashboardController::chartError() const {
    if (!m_page || !m_page->hasError())
        return {};
    return QStringLiteral("Erreur: ") + m_page->error();
}

void DashboardController::onTransactions() {
    m_slices =
        m_page && m_page->value() ? ExpenseSlices::fromTransactions(*m_page->value()) : QList<ChartData>();
    emit chartChanged();
}

QVariantList DashboardController::slices() const {
    QVariantList shown;
    for (int i = 0; i < m_slices.size(); ++i) {
        const ChartData& slice = m_slices[i];
        const QString percent = ExpenseSlices::percentLabel(slice.percent);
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
             QStringLiteral("%1 : %2 %, %3").arg(slice.label, percent.chopped(1), value)},
        });
    }
    return shown;
}

void DashboardController::setTouchedIndex(int index) {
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
    return m_clock().dateTime.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

void DashboardController::pointAt(qreal x, qreal y) {
    setTouchedIndex(ExpenseSlices::hitTest(m_slices, QPointF(x, y), m_touchedIndex));
}

void DashboardController::highlightNext(int step) {
    const int count = int(m_slices.size());
    if (count == 0)
        return;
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
