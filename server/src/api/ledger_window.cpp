#include "ledger_window.h"

#include "http/http_error.h"
#include "http/json_text.h"
#include "http/request_params.h"

namespace {

constexpr qint64 defaultWindow = 50;
constexpr qint64 largestWindow = 500;

const QStringList windowParameters{"from", "to", "category", "imprevu", "type", "order", "after", "tz"};

// The columns read before the caller's own: the record's place and its signed amount.
constexpr int leadingColumns = 4;

} // namespace

LedgerFilter queryFilter(const Request& request) {
    LedgerFilter filter;
    if (request.query.hasQueryItem("category"))
        filter.category = request.query.queryItemValue("category", QUrl::FullyDecoded);
    filter.imprevu = queryBool(request, "imprevu");
    filter.type = queryChoice(request, "type", {"entree", "sortie"});
    return filter;
}

bool isWindowRequest(const Request& request) {
    return std::any_of(windowParameters.begin(), windowParameters.end(),
                       [&](const QString& key) { return request.query.hasQueryItem(key); });
}

QString windowQuery(const QString& columns, const LedgerFilter& filter, bool newestFirst) {
    QVariantList ignored;
    // The cursor and the period's near end are one row-value bound, which the index seeks to; two
    // bounds on the instant would let the planner seek to the plain one and read from there.
    return QStringLiteral("SELECT occurred_ms, id, amount, transaction_type, %1 FROM transactions "
                          "WHERE user_id = ? AND (occurred_ms, id) %2 (?, ?) AND occurred_ms %3 ?%4 "
                          "ORDER BY occurred_ms %5, id %5 LIMIT ?")
        .arg(columns, newestFirst ? QStringLiteral("<") : QStringLiteral(">"),
             newestFirst ? QStringLiteral(">=") : QStringLiteral("<="), filter.clause(ignored),
             newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

Response transactionWindow(Sql& sql, const Request& request, const Caller& caller,
                           const RecordFormat& format) {
    if (request.query.hasQueryItem("skip"))
        throw HttpError{Status::UnprocessableEntity,
                        QStringLiteral("'skip' does not combine with a window; use 'after'")};
    const QTimeZone zone = queryZone(request);
    const qint64 from = queryInstant(request, "from", zone).value_or(earliestMs);
    const qint64 to = queryInstant(request, "to", zone).value_or(latestMs);
    const LedgerFilter filter = queryFilter(request);
    const bool newestFirst = queryChoice(request, "order", {"date", "-date"}) == QStringLiteral("-date");
    const std::optional<QList<qint64>> after = queryCursor(request, "after", 2);
    const qint64 limit = queryBounded(request, "limit", 1, largestWindow, defaultWindow);

    // Where the window starts: after the cursor, and within the period.
    LedgerKey start = newestFirst ? LedgerKey{to + 1, 0} : LedgerKey{from - 1, anyId};
    if (after) {
        const LedgerKey cursor{(*after)[0], (*after)[1]};
        if (newestFirst ? std::pair(cursor.ms, cursor.id) < std::pair(start.ms, start.id)
                        : std::pair(cursor.ms, cursor.id) > std::pair(start.ms, start.id))
            start = cursor;
    }
    QVariantList values{caller.userId, start.ms, start.id, newestFirst ? from : to};
    filter.clause(values);
    values << limit + 1;
    QList<Row> rows = sql.rows(windowQuery(format.columns, filter, newestFirst), values);
    const bool more = rows.size() > limit;
    if (more)
        rows.removeLast();

    // Balances run in ledger order whatever the window's order. Between two records of a filtered
    // window lie others, whose totals the checkpoints give; an unfiltered one is a run of neighbours,
    // so only the ledger before its first record is read.
    QList<LedgerRange> gaps;
    std::optional<LedgerKey> previous;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const Row& row = rows[newestFirst ? rows.size() - 1 - n : n];
        const LedgerKey key{row[0].toLongLong(), row[1].toLongLong()};
        if (!previous || !filter.keepsAll())
            gaps.append({previous, key});
        previous = key;
    }
    const QList<QList<CategoryTotal>> gapTotals =
        ledgerTotals(sql, caller.userId, gaps, {}, LedgerGrouping::ByKind);
    QList<double> balances(rows.size());
    double balance = 0.0;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const qsizetype i = newestFirst ? rows.size() - 1 - n : n;
        if (n < gapTotals.size())
            balance += netOf(gapTotals[n]);
        else
            balance += signedAmount(rows[i][3].toString(), rows[i][2].toDouble());
        balances[i] = balance;
    }

    QByteArray body = "{\"items\":[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            body += ',';
        QByteArray item = format.json(rows[i].mid(leadingColumns));
        item.chop(1);
        item += ",\"balance\":";
        appendJsonNumber(item, balances[i]);
        body += item + '}';
    }
    body += "],\"next\":";
    if (more)
        appendJsonString(body, cursorText({rows.last()[0].toLongLong(), rows.last()[1].toLongLong()}));
    else
        body += "null";
    return {Status::Ok, body + '}', {}};
}
