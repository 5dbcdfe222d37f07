/*
 * Turns the chosen period and category into query parameters; a period without bounds or an empty
 * category adds nothing.
 */
#include "transaction_filter.h"

#include "transaction_period.h"

namespace {
// Prints the time's own fields, with no zone or offset.
QString wallClock(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}
} // namespace

QueryParams TransactionFilter::params(const QDateTime& now) const {
    QueryParams query;
    if (const std::optional<PeriodBounds> bounds = periodBounds(period, now)) {
        query.append({QStringLiteral("from"), wallClock(bounds->start)});
        query.append({QStringLiteral("to"), wallClock(bounds->end)});
    }
    if (!category.isEmpty())
        query.append({QStringLiteral("category"), category});
    return query;
}
