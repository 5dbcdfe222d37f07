/*
 * Turns the chosen filter and the figures read for it into totals, trend and budget records.
 * Filter, clock, repository and ledger changes go through reload, which starts a load coroutine;
 * its result is stored with the filter and moment it was read for, and show redraws from that
 * stored state. The budgets also need the summary query, which arrives on its own, so showBudgets
 * runs when either side changes. A generation number lets only the latest load store its result.
 */
#include "analytics_view_model.h"

#include "analytics_texts.h"
#include "async/detached.h"
#include "budget_groups.h"
#include "features/common/ledger_period.h"
#include "format/currency_formatter.h"
#include "format/percent_formatter.h"
#include "trend_series.h"
#include "ui/dependency_slot.h"
#include "ui/error_text.h"

namespace {
const QString allCategories = QStringLiteral("Toutes catégories");
} // namespace

AnalyticsViewModel::AnalyticsViewModel(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); }) {
    m_summaryWatch.followData(this, &AnalyticsViewModel::showBudgets);
    m_summaryWatch.follow(this, &AnalyticsViewModel::stateChanged);
}

void AnalyticsViewModel::setQueries(QueryRegistry* queries) {
    const bool replaced = replaceDependency(this, m_queries, queries, [this](QueryRegistry* next) {
        // The registry itself triggers no reload when replaced, since the figures come from the
        // two repositories; only a ledger change makes them stale.
        connect(next, &QueryRegistry::ledgerChanged, this, &AnalyticsViewModel::reload);
    });
    if (!replaced)
        return;
    m_summaryWatch.setQuery(summaryQuery());
    showBudgets();
    emit stateChanged();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setTransactions(TransactionsRepository* transactions) {
    if (transactions == m_transactions)
        return;
    m_transactions = transactions;
    // Does nothing until both repositories are set, so they can be set in either order.
    reload();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setAnalytics(AnalyticsRepository* analytics) {
    if (analytics == m_analytics)
        return;
    m_analytics = analytics;
    reload();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        // A profile change affects only how amounts are written, so the stored figures are redrawn
        // without a new request.
        connect(next, &UserProfile::changed, this, &AnalyticsViewModel::show);
    });
    if (!replaced)
        return;
    show();
    emit dependenciesChanged();
}

void AnalyticsViewModel::setClock(Clock clock) {
    m_clock = std::move(clock);
    reload();
}

AnalyticsQuery* AnalyticsViewModel::summaryQuery() const {
    return m_queries ? m_queries->analyticsProvider() : nullptr;
}

QString AnalyticsViewModel::currency() const {
    return UserProfile::currencyOf(m_profile);
}

bool AnalyticsViewModel::loading() const {
    return error().isEmpty() && !ready();
}

QString AnalyticsViewModel::error() const {
    const QString summaryError = summaryQuery() ? summaryQuery()->errorMessage() : QString();
    // The summary's error hides a figures failure and is returned as it is; only the latter gets
    // the prefix here.
    if (!summaryError.isEmpty())
        return summaryError;
    return m_figuresError.isEmpty() ? QString() : QStringLiteral("Erreur: ") + m_figuresError;
}

bool AnalyticsViewModel::ready() const {
    const AnalyticsQuery* summary = summaryQuery();
    // Old figures stay in m_figures during a reload, so this remains true and the content stays
    // visible until the reply.
    return summary && !summary->hasError() && summary->hasData() && m_figures && m_figuresError.isEmpty();
}

QStringList AnalyticsViewModel::periodChoices() {
    return periodLabels();
}

void AnalyticsViewModel::setPeriod(int period) {
    // The range check relies on ThisMonth being the first period and All the last; choosing the
    // current period again sends no request.
    if (period < int(TxPeriod::ThisMonth) || period > int(TxPeriod::All) || period == int(m_filter.period))
        return;
    m_filter.period = TxPeriod(period);
    emit filterChanged();
    reload();
}

QStringList AnalyticsViewModel::categoryChoices() const {
    QStringList choices = QStringList{allCategories} + m_categories;
    if (!m_filter.category.isEmpty() && !m_categories.contains(m_filter.category))
        choices.append(m_filter.category);
    return choices;
}

int AnalyticsViewModel::categoryIndex() const {
    return m_filter.category.isEmpty() ? 0 : int(categoryChoices().indexOf(m_filter.category));
}

void AnalyticsViewModel::chooseCategory(int index) {
    const QStringList choices = categoryChoices();
    if (index < 0 || index >= choices.size())
        return;
    // An empty category stands for all of them, so the label at index 0 never gets into the
    // filter.
    const QString chosen = index == 0 ? QString() : choices.at(index);
    if (chosen == m_filter.category)
        return;
    m_filter.category = chosen;
    emit filterChanged();
    // The list can change too: a label kept at the end only because it was chosen drops out once
    // another is picked.
    emit categoriesChanged();
    reload();
}

void AnalyticsViewModel::reload() {
    if (!m_transactions || !m_analytics)
        return;
    // The filter and time are passed by value, so the coroutine keeps what it was started with
    // even if the user chooses again while it waits.
    detached(load(++m_generation, m_filter, m_clock()), "the figures of the analytics screen");
}

QCoro::Task<> AnalyticsViewModel::load(quint64 generation, LedgerFilter filter, QDateTime now) {
    // The view model can be destroyed during the co_await, so this guard is tested before any
    // member is touched.
    const QPointer<AnalyticsViewModel> alive(this);
    std::optional<AnalyticsFigures> figures;
    QString failure;
    try {
        figures = co_await readAnalyticsFigures(m_transactions, m_analytics, filter, now);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // With loads 4 and 5 both running, m_generation is 5, so the reply to 4 is dropped, whether
    // figures or failure, even if it comes last.
    if (!alive || generation != m_generation)
        co_return;
    // Success stores an empty string and so clears an earlier error; a failure leaves the figures
    // and their filter as they were.
    m_figuresError = failure;
    if (figures) {
        m_figures = std::move(figures);
        m_shownFilter = std::move(filter);
        m_shownAt = std::move(now);
        // The choices are those of the period over every category, whatever is chosen.
        if (m_shownFilter.category.isEmpty() && m_categories != m_figures->totals.categories) {
            m_categories = m_figures->totals.categories;
            emit categoriesChanged();
            // categoryIndex notifies through this signal, so it is read again after the list it
            // points into has changed.
            emit filterChanged();
        }
        show();
    }
    emit stateChanged();
}

void AnalyticsViewModel::show() {
    // Uses the filter the figures were read for, not m_filter, which may already hold a newer
    // choice.
    if (m_figures)
        m_totals.show(m_figures->totals.income, m_figures->totals.expenses, currency(),
                      m_shownFilter.scope(m_shownAt));
    showTrend();
    showBudgets();
}

void AnalyticsViewModel::showTrend() {
    const QString money = currency();
    const QList<TrendBucket> buckets =
        m_figures
            ? TrendSeries::of(m_figures->months, m_figures->unforeseenMonths, m_shownAt.toLocalTime().date())
            : QList<TrendBucket>();
    // Income and expenses share one scale, so the two bars of a pair can be compared by height.
    const ChartScale scale = ChartScale::over(TrendSeries::largest(buckets));
    m_trendScale.setScale(scale, money);

    QList<BarPair> pairs;
    QList<ShareBar> shares;
    pairs.reserve(buckets.size());
    shares.reserve(buckets.size());
    for (const TrendBucket& bucket : buckets) {
        const QString title = bucket.title();
        const QString income = AnalyticsTexts::seriesAmount(TrendSeries::income.name, bucket.income, money);
        const QString expenses =
            AnalyticsTexts::seriesAmount(TrendSeries::expenses.name, bucket.expenses, money);
        pairs.append({title, bucket.label(),
                      QStringLiteral("%1, revenus : %2, dépenses : %3")
                          .arg(title, CurrencyFormatter::format(money, bucket.income),
                               CurrencyFormatter::format(money, bucket.expenses)),
                      ChartBar{scale.ratio(bucket.income), title + QLatin1Char('\n') + income,
                               TrendSeries::income.colourRole},
                      ChartBar{scale.ratio(bucket.expenses), title + QLatin1Char('\n') + expenses,
                               TrendSeries::expenses.colourRole}});

        const std::optional<double> share = bucket.unforeseenShare();
        // Without a share the bucket still gets a row, flagged false with an empty bar, so both
        // charts keep one row per bucket.
        if (!share) {
            shares.append(
                {title, bucket.label(), title + QStringLiteral(" : aucune dépense"), false, 0.0, QString()});
            continue;
        }
        const QString percent = PercentFormatter::format(*share * 100.0);
        // Only the bar is clamped: a share of 1.2 fills the track at 1.0 while the text is still
        // formatted from 120.
        shares.append({title, bucket.label(),
                       QStringLiteral("%1 : %2 des dépenses, %3")
                           .arg(title, percent, CurrencyFormatter::format(money, bucket.unforeseen)),
                       true, std::clamp(*share, 0.0, 1.0), percent});
    }
    m_trend.setRecords(pairs);
    m_unforeseen.setRecords(shares);

    // The period's share comes from the total bucket, not from an average of the buckets' shares.
    const TrendBucket total = TrendSeries::total(buckets);
    const std::optional<double> share = total.unforeseenShare();
    QString text = share ? QStringLiteral("Imprévus : %1 des dépenses, %2")
                               .arg(PercentFormatter::format(*share * 100.0),
                                    CurrencyFormatter::format(money, total.unforeseen))
                         : QStringLiteral("Imprévus : aucune dépense sur la période");
    if (text != m_unforeseenText) {
        m_unforeseenText = std::move(text);
        emit unforeseenChanged();
    }
}

void AnalyticsViewModel::showBudgets() {
    const AnalyticsQuery* summary = summaryQuery();
    AnalyticsSummary::BudgetVsActual members;
    // Until both the summary and the figures are there, members stays empty, which empties the
    // chart and its scale.
    if (summary && summary->value() && m_figures)
        members = BudgetGroups::overPeriod(summary->value()->budgetVsActual(), m_figures->spent,
                                           m_shownFilter.category);
    const ChartScale scale = BudgetGroups::scaleOf(members);
    m_budgetScale.setScale(scale, currency());
    m_budgets.setRecords(BudgetGroups::of(members, currency(), scale));
}
