#include "ledger_totals.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace {

constexpr qint64 hourMs = 3'600'000;
constexpr qint64 dayMs = 24 * hourMs;
constexpr qint64 blockMs = 32 * dayMs;

// The spans of checkpoint, as stored in ledger_totals.span.
enum Span { Day = 0, Block = 1, Hour = 2 };

struct Level {
    Span span;
    qint64 length;
};

// Finest first; each level's checkpoints, counted from the epoch, tile those of the next.
constexpr std::array levels{Level{Hour, hourMs}, Level{Day, dayMs}, Level{Block, blockMs}};

qint64 floorTo(qint64 ms, qint64 unit) {
    const qint64 quotient = ms / unit - (ms % unit < 0 ? 1 : 0);
    return quotient * unit;
}

qint64 ceilTo(qint64 ms, qint64 unit) {
    return -floorTo(-ms, unit);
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

// Sums rows of the same category and kind into `totals`.
void accumulate(QList<CategoryTotal>& totals, const QList<Row>& rows) {
    for (const Row& row : rows) {
        const QString category = row[0].toString();
        const QString type = row[1].toString();
        const auto same = std::find_if(totals.begin(), totals.end(), [&](const CategoryTotal& t) {
            return t.category == category && t.type == type;
        });
        if (same == totals.end()) {
            totals.append({category, type, row[2].toLongLong(), row[3].toDouble()});
        } else {
            same->count += row[2].toLongLong();
            same->amount += row[3].toDouble();
        }
    }
}

class Summer {
public:
    Summer(Sql& sql, qint64 userId, const LedgerFilter& filter)
        : m_sql(sql)
        , m_userId(userId)
        , m_filter(filter) {}

    // Checkpoints of `span` starting in [first, end).
    void checkpoints(Span span, qint64 first, qint64 end) {
        if (first >= end)
            return;
        QVariantList values{m_userId, int(span), first, end};
        m_filter.clause(values);
        accumulate(m_totals, m_sql.rows(checkpointTotalsQuery(m_filter), values));
    }

    // Checkpoints that tile [first, end), both on boundaries of levels[level]: the coarsest that fit,
    // and finer ones only at the two ends.
    void tile(std::size_t level, qint64 first, qint64 end) {
        if (level + 1 < levels.size()) {
            const qint64 innerFirst = ceilTo(first, levels[level + 1].length);
            const qint64 innerEnd = floorTo(end, levels[level + 1].length);
            if (innerFirst < innerEnd) {
                checkpoints(levels[level].span, first, innerFirst);
                tile(level + 1, innerFirst, innerEnd);
                checkpoints(levels[level].span, innerEnd, end);
                return;
            }
        }
        checkpoints(levels[level].span, first, end);
    }

    // Rows after `after` up to and including `upTo`.
    void rows(const LedgerKey& after, const LedgerKey& upTo) {
        if (after.ms > upTo.ms || (after.ms == upTo.ms && after.id >= upTo.id))
            return;
        QVariantList values{m_userId, after.ms, upTo.ms, after.ms, after.id, upTo.ms, upTo.id};
        m_filter.clause(values);
        accumulate(m_totals, m_sql.rows(rowTotalsQuery(m_filter), values));
    }

    QList<CategoryTotal> totals() const { return m_totals; }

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
        for (const Level& level : levels)
            changes.append({level.span, floorTo((*entry)->occurredMs, level.length), &**entry, sign});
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
    sum.tile(0, first, end);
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
