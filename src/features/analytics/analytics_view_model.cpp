#include "analytics_view_model.h"

#include "analytics_texts.h"
#include "budget_groups.h"
#include "category_choices.h"
#include "core/currency_formatter.h"
#include "core/percent_formatter.h"
#include "monthly_trend.h"
#include "state/dependency_slot.h"
#include "unforeseen_share.h"

namespace {
const QString allCategories = QStringLiteral("Toutes catégories");

QVariantMap barMap(const BudgetBar& bar) {
    return {{QStringLiteral("ratio"), bar.ratio},
            {QStringLiteral("color"), bar.colour},
            {QStringLiteral("tip"), bar.tip}};
}
} // namespace

AnalyticsViewModel::AnalyticsViewModel(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDate::currentDate(); }) {
    m_summaryWatch.followData(this, &AnalyticsViewModel::onSummary);
    m_summaryWatch.follow(this, &AnalyticsViewModel::stateChanged);
    m_transactionsWatch.follow(this, &AnalyticsViewModel::onTransactions);
}

void AnalyticsViewModel::onSummary() {
    emit totalsChanged();
    recomputeBudgets();
    recomputeTrend();
}

// Not only the data: after a failure the trend falls back on the summary's figures.
void AnalyticsViewModel::onTransactions() {
    recomputeCategories();
    recomputeTrend();
}

void AnalyticsViewModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    m_queries = queries;
    m_summaryWatch.setQuery(summaryQuery());
    m_transactionsWatch.setQuery(transactionsQuery());
    recomputeCategories();
    recomputeTrend();
    recomputeBudgets();
    emit stateChanged();
    emit totalsChanged();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, [this] {
            emit totalsChanged();
            recomputeTrend();
            recomputeBudgets();
        });
    });
    if (!replaced)
        return;
    emit totalsChanged();
    recomputeTrend();
    recomputeBudgets();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setTheme(AppThemeNotifier* theme) {
    const bool replaced = replaceDependency(this, m_theme, theme, [this](AppThemeNotifier* next) {
        connect(next, &AppThemeNotifier::changed, this, &AnalyticsViewModel::recomputeBudgets);
    });
    if (!replaced)
        return;
    recomputeBudgets();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setClock(Clock clock) {
    m_clock = std::move(clock);
    recomputeTrend();
}

AnalyticsQuery* AnalyticsViewModel::summaryQuery() const {
    return m_queries ? m_queries->analyticsProvider() : nullptr;
}

TransactionsQuery* AnalyticsViewModel::transactionsQuery() const {
    return m_queries ? m_queries->transactionsAllProvider() : nullptr;
}

bool AnalyticsViewModel::loading() const {
    return error().isEmpty() && !ready();
}

QString AnalyticsViewModel::error() const {
    return summaryQuery() ? summaryQuery()->errorMessage() : QString();
}

bool AnalyticsViewModel::ready() const {
    const AnalyticsQuery* summary = summaryQuery();
    return summary && !summary->hasError() && summary->hasData();
}

QStringList AnalyticsViewModel::periodChoices() {
    return {QStringLiteral("Ce mois"), QStringLiteral("Mois dernier"), QStringLiteral("3 derniers mois"),
            QStringLiteral("Cette année"), QStringLiteral("Tous")};
}

void AnalyticsViewModel::setPeriod(int period) {
    if (period < int(TxPeriod::ThisMonth) || period > int(TxPeriod::All) || period == int(m_period))
        return;
    m_period = TxPeriod(period);
    emit filterChanged();
    recomputeTrend();
}

QStringList AnalyticsViewModel::categoryChoices() const {
    return QStringList{allCategories} + m_categories;
}

int AnalyticsViewModel::categoryIndex() const {
    return m_category.isEmpty() ? 0 : int(m_categories.indexOf(m_category)) + 1;
}

void AnalyticsViewModel::chooseCategory(int index) {
    if (index < 0 || index > m_categories.size())
        return;
    const QString chosen = index == 0 ? QString() : m_categories.at(index - 1);
    if (chosen == m_category)
        return;
    m_category = chosen;
    emit filterChanged();
    recomputeTrend();
}

QString AnalyticsViewModel::incomeText() const {
    const AnalyticsQuery* summary = summaryQuery();
    const double income = summary && summary->value() ? summary->value()->income() : 0.0;
    return CurrencyFormatter::format(currency(), income);
}

QString AnalyticsViewModel::expensesText() const {
    const AnalyticsQuery* summary = summaryQuery();
    const double expenses = summary && summary->value() ? summary->value()->expenses() : 0.0;
    return CurrencyFormatter::format(currency(), expenses);
}

const QList<TransactionModel>* AnalyticsViewModel::usableTransactions() const {
    const TransactionsQuery* transactions = transactionsQuery();
    if (!transactions || transactions->hasError() || !transactions->value() ||
        transactions->value()->isEmpty())
        return nullptr;
    return &*transactions->value();
}

QString AnalyticsViewModel::currency() const {
    return UserProfile::currencyOf(m_profile);
}

void AnalyticsViewModel::recomputeCategories() {
    const QList<TransactionModel>* transactions = usableTransactions();
    const QStringList next =
        trendCategories(transactions ? *transactions : QList<TransactionModel>(), m_category);
    if (next == m_categories)
        return;
    m_categories = next;
    emit categoriesChanged();
    // The chosen label may have moved in the list.
    emit filterChanged();
}

void AnalyticsViewModel::recomputeTrend() {
    const QDate today = m_clock();
    const QString money = currency();
    const QList<TransactionModel>* transactions = usableTransactions();
    const AnalyticsQuery* summary = summaryQuery();

    QList<MonthAmount> trend;
    if (transactions)
        trend = MonthlyTrend::fromTransactions(*transactions, m_period, m_category, today);
    else if (summary && summary->value())
        trend = MonthlyTrend::fromSummary(summary->value()->monthly(), today);
    const ChartScale scale = ChartScale::over(MonthlyTrend::largest(trend));
    m_trendScale.setScale(scale, money);
    m_trendBars.clear();
    m_trendBars.reserve(trend.size());
    for (const MonthAmount& bar : trend) {
        m_trendBars.append(
            QVariantMap{{QStringLiteral("height"), MonthlyTrend::barHeight(bar.amount, scale.top)},
                        {QStringLiteral("name"), AnalyticsTexts::monthAmount(bar.month, bar.amount, money)}});
    }

    const UnforeseenShare share = UnforeseenShare::of(
        transactions ? *transactions : QList<TransactionModel>(), m_period, m_category, today);
    m_unforeseenBars.clear();
    m_unforeseenBars.reserve(share.months.size());
    for (const MonthShare& month : share.months) {
        const std::optional<double> part = month.share();
        const QString label = AnalyticsTexts::month(month.month);
        if (!part) {
            m_unforeseenBars.append(
                QVariantMap{{QStringLiteral("shown"), false},
                            {QStringLiteral("height"), 0.0},
                            {QStringLiteral("percent"), QString()},
                            {QStringLiteral("name"), label + QStringLiteral(" : aucune dépense")}});
            continue;
        }
        const QString percent = PercentFormatter::format(*part * 100.0);
        m_unforeseenBars.append(
            QVariantMap{{QStringLiteral("shown"), true},
                        {QStringLiteral("height"), UnforeseenShare::barHeight(*part)},
                        {QStringLiteral("percent"), percent},
                        {QStringLiteral("name"),
                         QStringLiteral("%1 : %2 des dépenses, %3")
                             .arg(label, percent, CurrencyFormatter::format(money, month.unforeseen))}});
    }
    const std::optional<double> total = share.share();
    m_unforeseenText = total ? QStringLiteral("Imprévus : %1 des dépenses, %2")
                                   .arg(PercentFormatter::format(*total * 100.0),
                                        CurrencyFormatter::format(money, share.unforeseen))
                             : QStringLiteral("Imprévus : aucune dépense sur la période");
    emit trendChanged();
}

void AnalyticsViewModel::recomputeBudgets() {
    const AnalyticsQuery* summary = summaryQuery();
    m_budgetGroups.clear();
    ChartScale scale;
    if (summary && summary->value() && m_theme) {
        scale = BudgetGroups::scaleOf(summary->value()->budgetVsActual());
        const QList<BudgetGroup> groups =
            BudgetGroups::of(summary->value()->budgetVsActual(), currency(), m_theme->current(), scale);
        for (const BudgetGroup& group : groups) {
            m_budgetGroups.append(QVariantMap{{QStringLiteral("label"), group.category},
                                              {QStringLiteral("name"), group.name},
                                              {QStringLiteral("planned"), barMap(group.planned)},
                                              {QStringLiteral("actual"), barMap(group.actual)}});
        }
    }
    m_budgetScale.setScale(scale, currency());
    emit budgetsChanged();
}

double AnalyticsViewModel::unforeseenTrackHeight() {
    return UnforeseenShare::barHeight(1.0);
}
