/*
 * Gathers the analytics figures with a chain of awaited requests: totals, then the monthly trends,
 * then the spending by category. A bounded period needs one pair of trend requests, while the
 * unbounded one is first measured from its records and then read in spans. The repositories may be
 * destroyed while a request is pending, so they are held by QPointer and go through alive() before
 * each call.
 */
#include "analytics_figures.h"

#include <stdexcept>

namespace {
// The most months the server sums in one answer.
constexpr int monthsPerRequest = 120;

template <typename T> T& alive(const QPointer<T>& repository) {
    if (!repository)
        throw std::runtime_error("a repository of the analytics screen is gone");
    return *repository;
}

QString wallClock(const QDate& day, const QTime& time) {
    return QDateTime(day, time).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Needs a window with at least one row. The result is the first of the month in local time, so
// months compare directly and addMonths() has no day to clamp.
QDate monthOf(const TransactionWindow& window) {
    const QDate day = window.rows.first().record.date().toLocalTime().date();
    return QDate(day.year(), day.month(), 1);
}

QueryParams withCategory(QueryParams query, const QString& category) {
    if (!category.isEmpty())
        query.append({QStringLiteral("category"), category});
    return query;
}

QueryParams unforeseenOnly(QueryParams query) {
    query.append({QStringLiteral("imprevu"), QStringLiteral("true")});
    return query;
}

// The trend of `query` and its unforeseen part, appended to `figures`.
QCoro::Task<> readMonths(QPointer<AnalyticsRepository> analytics, QueryParams query,
                         AnalyticsFigures& figures) {
    // The query is copied for the first request and moved into the second. Both lists are appended
    // to, so spans must be read oldest first, and matching positions hold the same span.
    figures.months.append(co_await alive(analytics).trend(query));
    figures.unforeseenMonths.append(co_await alive(analytics).trend(unforeseenOnly(std::move(query))));
}

// "Tous" has no bounds: its months run from the oldest record the category keeps to the newest or
// today, whichever is later, read in spans the server accepts.
QCoro::Task<> readEveryMonth(QPointer<TransactionsRepository> transactions,
                             QPointer<AnalyticsRepository> analytics, QString category, QDate today,
                             AnalyticsFigures& figures) {
    const QueryParams kept = withCategory({}, category);
    const TransactionWindow oldest = co_await alive(transactions).window(kept, QString(), 1);
    // With no record kept there is no first month, so both month lists stay empty.
    if (oldest.rows.isEmpty())
        co_return;
    const TransactionWindow newest =
        co_await alive(transactions).window(kept, QString(), 1, WindowOrder::NewestFirst);
    const QDate last = std::max(monthOf(newest), QDate(today.year(), today.month(), 1));
    for (QDate start = monthOf(oldest); start <= last; start = start.addMonths(monthsPerRequest)) {
        // Both ends are inclusive, hence the minus one: from March 2010 the first span ends in
        // February 2020 and the next starts in March 2020. The last span is cut at `last`.
        const QDate end = std::min(start.addMonths(monthsPerRequest - 1), last);
        QueryParams query;
        query.append({QStringLiteral("from"), wallClock(start, QTime(0, 0))});
        query.append({QStringLiteral("to"),
                      wallClock(QDate(end.year(), end.month(), end.daysInMonth()), QTime(23, 59, 59))});
        co_await readMonths(analytics, withCategory(std::move(query), category), figures);
    }
}

QueryParams spentQuery(const LedgerFilter& filter, const QDateTime& now) {
    // The category is deliberately left blank, so this covers the whole period even when the
    // screen is filtered to one category.
    QueryParams query = LedgerFilter{filter.period, QString()}.params(now);
    query.append({QStringLiteral("type"), QStringLiteral("sortie")});
    query.append({QStringLiteral("imprevu"), QStringLiteral("false")});
    return query;
}
} // namespace

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended. An exception from any step ends the whole read, so no partly filled figures are
// returned.
QCoro::Task<AnalyticsFigures> readAnalyticsFigures(QPointer<TransactionsRepository> transactions,
                                                   QPointer<AnalyticsRepository> analytics,
                                                   LedgerFilter filter, QDateTime now) {
    AnalyticsFigures figures;
    figures.totals = co_await alive(transactions).summary(filter.params(now));
    if (filter.period == TxPeriod::All)
        co_await readEveryMonth(transactions, analytics, filter.category, now.toLocalTime().date(), figures);
    else
        co_await readMonths(analytics, filter.params(now), figures);
    figures.spent = co_await alive(analytics).categories(spentQuery(filter, now));
    co_return figures;
}
