#include "ledger_totals.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <tuple>

namespace {

constexpr qint64 hourMs = 3'600'000;
constexpr qint64 dayMs = 24 * hourMs;

// The spans of checkpoint, as stored in ledger_totals.span: UTC hours, days and calendar months.
// Span 1, blocks of 32 days, is no longer kept.
enum Span { Day = 0, Hour = 2, Month = 3 };

// Finest first; each level's checkpoints tile those of the next.
constexpr std::array levels{Hour, Day, Month};

qint64 floorTo(qint64 ms, qint64 unit) {
    const qint64 quotient = ms / unit - (ms % unit < 0 ? 1 : 0);
    return quotient * unit;
}

qint64 monthStart(const QDate& day) {
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The start of the checkpoint of `span` that holds `ms`.
qint64 startOf(Span span, qint64 ms) {
    switch (span) {
    case Hour:
        return floorTo(ms, hourMs);
    case Day:
        return floorTo(ms, dayMs);
    case Month:
        return monthStart(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).date());
    }
    Q_UNREACHABLE();
}

// The boundary of `span` nearest to `ms`, the earlier one on a tie.
qint64 nearestBoundary(Span span, qint64 ms) {
    const qint64 below = startOf(span, ms);
    if (below == ms)
        return ms;
    const qint64 above = span == Month
                             ? monthStart(QDateTime::fromMSecsSinceEpoch(below, Qt::UTC).date().addMonths(1))
                             : below + (span == Hour ? hourMs : dayMs);
    return ms - below <= above - ms ? below : above;
}

// One checkpoint row to move by `sign` times a record.
struct Change {
    Span span;
    qint64 start;
    const LedgerEntry* entry;
    int sign;

    auto key() const { return std::tuple(span, start, entry->designation, entry->type, entry->imprevu); }
};

void apply(Sql& sql, qint64 userId, const Change& change) {
    const LedgerEntry& entry = *change.entry;
    const QVariantList key{userId,     int(change.span),  change.start, entry.designation,
                           entry.type, int(entry.imprevu)};
    sql.exec("INSERT INTO ledger_totals (user_id, span, start_ms, designation, transaction_type, "
             "is_imprevu, records, amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
             "ON CONFLICT (user_id, span, start_ms, designation, transaction_type, is_imprevu) "
             "DO UPDATE SET records = ledger_totals.records + excluded.records, "
             "amount = ledger_totals.amount + excluded.amount",
             key + QVariantList{change.sign, change.sign * entry.amount});
    // An emptied checkpoint goes, so its sum restarts from an exact zero.
    if (change.sign < 0)
        sql.exec("DELETE FROM ledger_totals WHERE user_id = ? AND span = ? AND start_ms = ? "
                 "AND designation = ? AND transaction_type = ? AND is_imprevu = ? AND records = 0",
                 key);
}

// Adds (`sign` 1) or takes away (-1) rows of the same category and kind into `totals`.
void accumulate(QList<CategoryTotal>& totals, const QList<Row>& rows, int sign) {
    for (const Row& row : rows) {
        const QString category = row[0].toString();
        const QString type = row[1].toString();
        const auto same = std::find_if(totals.begin(), totals.end(), [&](const CategoryTotal& t) {
            return t.category == category && t.type == type;
        });
        if (same == totals.end()) {
            totals.append({category, type, sign * row[2].toLongLong(), sign * row[3].toDouble()});
        } else {
            same->count += sign * row[2].toLongLong();
            same->amount += sign * row[3].toDouble();
        }
    }
}

class Summer {
public:
    Summer(Sql& sql, qint64 userId, const LedgerFilter& filter)
        : m_sql(sql)
        , m_userId(userId)
        , m_filter(filter) {}

    // Adds, or takes away, the checkpoints of `span` starting in [first, end).
    void checkpoints(Span span, qint64 first, qint64 end, int sign) {
        if (first >= end)
            return;
        QVariantList values{m_userId, int(span), first, end};
        m_filter.clause(values);
        accumulate(m_totals, m_sql.rows(checkpointTotalsQuery(m_filter), values), sign);
    }

    // Adds `sign` times the records in [first, end), both on boundaries of levels[level]: the
    // coarser checkpoints between the coarser boundaries nearest to each end, and at each end the
    // checkpoints of this level between the end and that boundary, added or taken away. A month of
    // a zone 3 hours east of UTC is its UTC month less 3 hours at the end, plus 3 at the start.
    void tile(std::size_t level, qint64 first, qint64 end, int sign) {
        const Span span = levels[level];
        if (level + 1 < levels.size()) {
            const qint64 innerFirst = nearestBoundary(levels[level + 1], first);
            const qint64 innerEnd = nearestBoundary(levels[level + 1], end);
            if (innerFirst < innerEnd) {
                checkpoints(span, std::min(first, innerFirst), std::max(first, innerFirst),
                            first < innerFirst ? sign : -sign);
                tile(level + 1, innerFirst, innerEnd, sign);
                checkpoints(span, std::min(end, innerEnd), std::max(end, innerEnd),
                            innerEnd < end ? sign : -sign);
                return;
            }
        }
        checkpoints(span, first, end, sign);
    }

    // Rows after `after` up to and including `upTo`.
    void rows(const LedgerKey& after, const LedgerKey& upTo) {
        if (after.ms > upTo.ms || (after.ms == upTo.ms && after.id >= upTo.id))
            return;
        QVariantList values{m_userId, after.ms, upTo.ms, after.ms, after.id, upTo.ms, upTo.id};
        m_filter.clause(values);
        accumulate(m_totals, m_sql.rows(rowTotalsQuery(m_filter), values), 1);
    }

    // What was added and not taken away again: a category and kind whose records all lie where
    // checkpoints were taken away counts none (or, with a write between two statements, fewer).
    QList<CategoryTotal> totals() const {
        QList<CategoryTotal> kept = m_totals;
        kept.removeIf([](const CategoryTotal& total) { return total.count <= 0; });
        return kept;
    }

private:
    Sql& m_sql;
    const qint64 m_userId;
    const LedgerFilter& m_filter;
    QList<CategoryTotal> m_totals;
};

} // namespace

QString LedgerFilter::clause(QVariantList& values) const {
    QString text;
    if (category) {
        text += QStringLiteral(" AND designation = ?");
        values << *category;
    }
    if (imprevu) {
        text += QStringLiteral(" AND is_imprevu = ?");
        values << int(*imprevu);
    }
    if (type) {
        text += QStringLiteral(" AND transaction_type = ?");
        values << *type;
    }
    return text;
}

QString checkpointTotalsQuery(const LedgerFilter& filter) {
    QVariantList ignored;
    return QStringLiteral(
               "SELECT designation, transaction_type, SUM(records), SUM(amount) FROM ledger_totals "
               "WHERE user_id = ? AND span = ? AND start_ms >= ? AND start_ms < ?%1 "
               "GROUP BY designation, transaction_type")
        .arg(filter.clause(ignored));
}

QString rowTotalsQuery(const LedgerFilter& filter) {
    QVariantList ignored;
    // The first two bounds give the index its range; the next two place the ends by id as well.
    return QStringLiteral("SELECT designation, transaction_type, COUNT(*), SUM(amount) FROM transactions "
                          "WHERE user_id = ? AND occurred_ms >= ? AND occurred_ms <= ? "
                          "AND (occurred_ms > ? OR id > ?) AND (occurred_ms < ? OR id <= ?)%1 "
                          "GROUP BY designation, transaction_type")
        .arg(filter.clause(ignored));
}

void ledgerChanged(Sql& sql, qint64 userId, const std::optional<LedgerEntry>& before,
                   const std::optional<LedgerEntry>& after) {
    QList<Change> changes;
    for (const auto& [entry, sign] : {std::pair{&before, -1}, std::pair{&after, 1}}) {
        if (!*entry)
            continue;
        for (const Span span : levels)
            changes.append({span, startOf(span, (*entry)->occurredMs), &**entry, sign});
    }
    // Every write locks the rows it moves in one order, so two writes of a user that move records
    // between the same days in opposite directions wait for each other instead of deadlocking.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.key() < b.key(); });
    for (const Change& change : changes)
        apply(sql, userId, change);
}

QList<CategoryTotal> ledgerTotals(Sql& sql, qint64 userId, const std::optional<LedgerKey>& after,
                                  const LedgerKey& upTo, const LedgerFilter& filter) {
    Summer sum(sql, userId, filter);
    const LedgerKey from = after.value_or(LedgerKey{earliestMs - 1, anyId});
    // Whole hours lie in [first, end): from the first hour boundary after `from` to the last one
    // before which `upTo` takes every record. The rows outside them, less than an hour at each end
    // (where a zone's offset is not whole hours, or the ends are records), are read one by one.
    const qint64 first = floorTo(from.ms, hourMs) + hourMs;
    const qint64 end = floorTo(upTo.id == anyId ? upTo.ms + 1 : upTo.ms, hourMs);
    if (first > end) {
        sum.rows(from, upTo);
        return sum.totals();
    }
    sum.rows(from, {first - 1, anyId});
    sum.rows({end - 1, anyId}, upTo);
    sum.tile(0, first, end, 1);
    return sum.totals();
}

double signedAmount(const QString& type, double amount) {
    return type == QLatin1String("entree") ? amount : -amount;
}

double netOf(const QList<CategoryTotal>& totals) {
    double net = 0.0;
    for (const CategoryTotal& total : totals)
        net += signedAmount(total.type, total.amount);
    return net;
}
