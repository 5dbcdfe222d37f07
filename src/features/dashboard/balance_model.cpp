/*
 * Writes the balance card's texts straight from the summary query each time they are read, keeping
 * no copy of the figures. A change of profile, registry or query result therefore only has to emit
 * changed() for the card to read them again. The profile supplies nothing but the currency.
 */
#include "balance_model.h"

#include "format/currency_formatter.h"
#include "ui/dependency_slot.h"

BalanceModel::BalanceModel(QObject* parent)
    : QObject(parent) {
    m_summaryWatch.follow(this, &BalanceModel::changed);
}

void BalanceModel::setProfile(UserProfile* profile) {
    const bool replaced = replaceDependency(this, m_profile, profile, [this](UserProfile* next) {
        connect(next, &UserProfile::changed, this, &BalanceModel::changed);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit changed();
}

void BalanceModel::setQueries(QueryRegistry* queries) {
    if (queries == m_queries)
        return;
    // Stored before the watch is set, because summary() looks the query up through m_queries.
    m_queries = queries;
    m_summaryWatch.setQuery(summary());
    emit dependenciesChanged();
    emit changed();
}

AnalyticsQuery* BalanceModel::summary() const {
    return m_queries ? m_queries->dashboardAnalyticsProvider() : nullptr;
}

const AnalyticsSummary* BalanceModel::shown() const {
    // The pointer leads into the query's own value, so it is used at once and not kept across a
    // refetch.
    return summary() && !summary()->hasError() && summary()->value() ? &*summary()->value() : nullptr;
}

bool BalanceModel::loading() const {
    return !summary() || summary()->firstLoad();
}

QString BalanceModel::balanceText() const {
    // An error is told apart from missing figures: a failure reads "Err", while a summary still
    // without a value reads as zero. Income and expenses read as zero in both cases.
    if (!summary() || summary()->hasError())
        return QStringLiteral("Err");
    const AnalyticsSummary* figures = shown();
    return CurrencyFormatter::format(UserProfile::currencyOf(m_profile),
                                     figures ? figures->income() - figures->expenses() : 0.0);
}

QString BalanceModel::incomeText() const {
    return CurrencyFormatter::format(UserProfile::currencyOf(m_profile), shown() ? shown()->income() : 0.0);
}

QString BalanceModel::expensesText() const {
    return CurrencyFormatter::format(UserProfile::currencyOf(m_profile), shown() ? shown()->expenses() : 0.0);
}
