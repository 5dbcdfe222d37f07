/*
 * Turns a period and a category into request parameters and into a French sentence; both read
 * periodBounds, so for the same clock reading the text names the dates the request asks for.
 */
#include "ledger_filter.h"

#include "ledger_period.h"

#include <QLocale>

namespace {
QString wallClock(const QDateTime& time) {
    // Writes the time's own fields with no offset, so the bounds must already be in local time, as
    // periodBounds builds them.
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString day(const QDate& date) {
    static const QLocale french(QLocale::French, QLocale::France);
    return french.toString(date, QStringLiteral("d MMM yyyy"));
}
} // namespace

QueryParams LedgerFilter::params(const QDateTime& now) const {
    QueryParams query;
    if (const std::optional<PeriodBounds> bounds = periodBounds(period, now)) {
        query.append({QStringLiteral("from"), wallClock(bounds->start)});
        query.append({QStringLiteral("to"), wallClock(bounds->end)});
    }
    if (!category.isEmpty())
        query.append({QStringLiteral("category"), category});
    return query;
}

QString LedgerFilter::scope(const QDateTime& now) const {
    const std::optional<PeriodBounds> bounds = periodBounds(period, now);
    const QString dates =
        bounds ? QStringLiteral("du %1 au %2").arg(day(bounds->start.date()), day(bounds->end.date()))
               : QStringLiteral("toutes les dates");
    const QString categories =
        category.isEmpty() ? QStringLiteral("toutes catégories") : QStringLiteral("catégorie ") + category;
    // The three-argument arg() substitutes in a single pass, so a category that itself contains
    // "%1" comes out as written.
    return QStringLiteral("%1 : %2, %3").arg(periodLabel(period), dates, categories);
}
