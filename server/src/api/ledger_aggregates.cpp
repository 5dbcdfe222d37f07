/*
 * Computes the figures of a period for three reports. Each handler turns the query into instants
 * and a filter, has `ledgerTotals` add up the records between two keys, and shapes the totals into
 * its reply. Only the summary also reads the transactions themselves, to find where each category
 * first appears. The keys leave out the lower end of a range and take in the upper one, so every
 * inclusive start is passed as the millisecond before it.
 */
#include "ledger_aggregates.h"

#include "http/http_error.h"
#include "http/request_params.h"
#include "ledger_window.h"
#include "store/ledger_totals.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <algorithm>

namespace {

// Ten years of months; a longer trend is refused rather than left to hold a worker.
constexpr int mostMonths = 120;

// Up to this many categories in a summary, each one's first record is a seek of its own.
constexpr qsizetype fewCategories = 32;

// A period of the query: from and to, both inclusive, read in the client's time zone.
struct Period {
    // Kept with the bounds because the trend cuts its months in this same zone.
    QTimeZone zone;
    std::optional<qint64> from;
    std::optional<qint64> to;
};

Period queryPeriod(const Request& request) {
    const QTimeZone zone = queryZone(request);
    Period period{zone, queryInstant(request, "from", zone), queryInstant(request, "to", zone)};
    // Equal bounds pass and cover a single millisecond.
    if (period.from && period.to && *period.from > *period.to)
        throw HttpError{Status::UnprocessableEntity, QStringLiteral("'from' must not be after 'to'")};
    return period;
}

// Turns inclusive instants into a range that is open below: from 1000 becomes the key 999 with
// `anyId`, which stands after every record of that millisecond, so a record at 1000 counts and one
// at 999 does not.
QList<CategoryTotal> totalsOver(Sql& sql, qint64 userId, qint64 from, qint64 to, const LedgerFilter& filter) {
    return ledgerTotals(sql, userId, LedgerKey{from - 1, anyId}, LedgerKey{to, anyId}, filter);
}

Response summary(Sql& sql, const Request& request, const Caller& caller) {
    const Period period = queryPeriod(request);
    const LedgerFilter filter = queryFilter(request);
    const qint64 from = period.from.value_or(earliestMs);
    const qint64 to = period.to.value_or(latestMs);
    const QList<CategoryTotal> totals = totalsOver(sql, caller.userId, from, to, filter);

    // Each category once, with its count, in the order its first record appears in the period.
    QMap<QString, qint64> counts;
    qint64 count = 0;
    // A category can come in more than one total, as with both income and expenses, so counts of 3
    // and 2 make one entry of 5.
    for (const CategoryTotal& total : totals) {
        count += total.count;
        counts[total.category] += total.count;
    }
    QList<std::pair<LedgerKey, QJsonObject>> categories;
    const auto place = [&](const QString& name, qint64 ms, qint64 id) {
        categories.append({LedgerKey{ms, id}, QJsonObject{{"name", name}, {"count", counts.value(name)}}});
    };
    if (counts.size() <= fewCategories) {
        // A seek of the category's index each.
        for (auto name = counts.keyBegin(); name != counts.keyEnd(); ++name) {
            // Only the category is replaced; the type and "imprevu" conditions of the request
            // stay.
            LedgerFilter one = filter;
            one.category = *name;
            QVariantList values{caller.userId, from, to};
            // clause() appends its own values to the list, so the user and the two bounds must
            // already be there, in the order of the statement's placeholders.
            const QString clause = one.clause(values);
            const std::optional<Row> first =
                sql.row(QStringLiteral("SELECT occurred_ms, id FROM transactions WHERE user_id = ? "
                                       "AND occurred_ms >= ? AND occurred_ms <= ?%1 "
                                       "ORDER BY occurred_ms, id LIMIT 1")
                            .arg(clause),
                        values);
            // The statements read no common snapshot: a write between them may have removed the
            // category's last record of the period.
            if (first)
                place(*name, (*first)[0].toLongLong(), (*first)[1].toLongLong());
        }
    } else {
        // Many categories (bank labels, say): one pass over the period's rows costs less than a
        // statement each.
        QVariantList values{caller.userId, from, to};
        const QString clause = filter.clause(values);
        // Rows are numbered within each category by instant, then id, so number 1 is its first
        // record of the period.
        const QList<Row> firsts = sql.rows(
            QStringLiteral("SELECT designation, occurred_ms, id FROM (SELECT designation, occurred_ms, id, "
                           "ROW_NUMBER() OVER (PARTITION BY designation ORDER BY occurred_ms, id) AS n "
                           "FROM transactions WHERE user_id = ? AND occurred_ms >= ? AND occurred_ms <= ?%1) "
                           "AS firsts WHERE n = 1")
                .arg(clause),
            values);
        for (const Row& first : firsts) {
            // A category first written after the totals were read has no count yet; it is left out
            // rather than listed with 0.
            if (counts.contains(first[0].toString()))
                place(first[0].toString(), first[1].toLongLong(), first[2].toLongLong());
        }
    }
    // Needed in both cases: the map yields names alphabetically and the single statement promises
    // no order. The id decides between records of the same millisecond.
    std::sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.ms, a.first.id) < std::pair(b.first.ms, b.first.id);
    });
    QJsonArray names;
    for (const auto& entry : categories)
        names.append(entry.second);

    const double income = amountOf(totals, "entree");
    const double expenses = amountOf(totals, "sortie");
    // Takes no filter, unlike the other figures: it is the net of the whole ledger before the
    // period, even when one category is asked for. Without "from" nothing lies before the period,
    // so it is 0.
    const double before = period.from
                              ? netOf(ledgerTotals(sql, caller.userId, std::nullopt,
                                                   LedgerKey{from - 1, anyId}, {}, LedgerGrouping::ByKind))
                              : 0.0;
    return jsonResponse(QJsonObject{{"count", count},
                                    {"income", income},
                                    {"expenses", expenses},
                                    {"net", income - expenses},
                                    {"balance_before", before},
                                    {"categories", names}});
}

Response trend(Sql& sql, const Request& request, const Caller& caller) {
    const Period period = queryPeriod(request);
    const LedgerFilter filter = queryFilter(request);
    // Without bounds: the twelve months that end with the current one in the client's zone.
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(period.zone);
    const QDate thisMonth(now.date().year(), now.date().month(), 1);
    // The last millisecond before the next month begins, which suits months of any length.
    const qint64 to = period.to.value_or(
        QDateTime(thisMonth.addMonths(1), QTime(0, 0), period.zone).toMSecsSinceEpoch() - 1);
    const QDate lastDay = QDateTime::fromMSecsSinceEpoch(to, period.zone).date();
    // Counted back from the end of the period, not from today: an end in March 2024 gives a start
    // on 1 April 2023.
    const qint64 from = period.from.value_or(
        QDateTime(QDate(lastDay.year(), lastDay.month(), 1).addMonths(-11), QTime(0, 0), period.zone)
            .toMSecsSinceEpoch());
    const QDate firstDay = QDateTime::fromMSecsSinceEpoch(from, period.zone).date();
    const QDate first(firstDay.year(), firstDay.month(), 1);
    // Both end months count: November 2023 to February 2024 is 12 + 2 - 11 + 1 = 4. Tested before
    // the loop, so a period that is too long builds no ranges.
    const int months = (lastDay.year() - first.year()) * 12 + lastDay.month() - first.month() + 1;
    if (months > mostMonths)
        throw HttpError{Status::UnprocessableEntity,
                        QStringLiteral("A trend covers at most %1 months").arg(mostMonths)};

    QList<QDate> starts;
    QList<LedgerRange> ranges;
    for (QDate month = first; month <= lastDay; month = month.addMonths(1)) {
        // The outer months are cut to the period: with a start on 10 January, January's figures
        // begin on the 10th, though the entry is still named after the whole month.
        const qint64 start = std::max(from, QDateTime(month, QTime(0, 0), period.zone).toMSecsSinceEpoch());
        const qint64 end =
            std::min(to, QDateTime(month.addMonths(1), QTime(0, 0), period.zone).toMSecsSinceEpoch() - 1);
        starts.append(month);
        ranges.append({LedgerKey{start - 1, anyId}, LedgerKey{end, anyId}});
    }
    // One call reads all the months. Its lists are taken to match `ranges` by index, and `starts`
    // was filled in step with it.
    const QList<QList<CategoryTotal>> totals =
        ledgerTotals(sql, caller.userId, ranges, filter, LedgerGrouping::ByKind);
    QJsonArray entries;
    for (qsizetype i = 0; i < starts.size(); ++i)
        entries.append(QJsonObject{{"month", starts[i].toString(QStringLiteral("yyyy-MM"))},
                                   {"income", amountOf(totals[i], "entree")},
                                   {"expenses", amountOf(totals[i], "sortie")}});
    return jsonResponse(entries);
}

Response categories(Sql& sql, const Request& request, const Caller& caller) {
    const Period period = queryPeriod(request);
    LedgerFilter filter = queryFilter(request);
    // Income is reported only when asked for, so income and expenses are not ranked against each
    // other.
    if (!filter.type)
        filter.type = QStringLiteral("sortie");
    const QList<CategoryTotal> totals = totalsOver(sql, caller.userId, period.from.value_or(earliestMs),
                                                   period.to.value_or(latestMs), filter);
    QList<CategoryTotal> sorted = totals;
    // Equal amounts fall back to the name, which keeps the order the same from one request to the
    // next.
    std::sort(sorted.begin(), sorted.end(), [](const CategoryTotal& a, const CategoryTotal& b) {
        return a.amount != b.amount ? a.amount > b.amount : a.category < b.category;
    });
    QJsonArray entries;
    for (const CategoryTotal& total : sorted)
        entries.append(
            QJsonObject{{"category", total.category}, {"amount", total.amount}, {"count", total.count}});
    return jsonResponse(entries);
}

} // namespace

void addLedgerAggregateRoutes(Router& router) {
    // Light: the checkpoints bound their cost, and a trend spans at most mostMonths.
    router.addForUser(Method::Get, "/transactions/summary", summary);
    router.addForUser(Method::Get, "/analytics/trend", trend);
    router.addForUser(Method::Get, "/analytics/categories", categories);
}
