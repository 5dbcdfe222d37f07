#include "ledger_totals.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <array>
#include <map>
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

// A checkpoint row: span, start, category, kind, unforeseen mark.
using CheckpointKey = std::tuple<int, qint64, QString, QString, bool>;

// How far a checkpoint moves: records added less records taken away, and their amounts.
struct Move {
    qint64 records = 0;
    double amount = 0.0;
};

void apply(Sql& sql, qint64 userId, const CheckpointKey& checkpoint, const Move& move) {
    const auto& [span, start, designation, type, imprevu] = checkpoint;
    const QVariantList key{userId, span, start, designation, type, int(imprevu)};
    sql.exec("INSERT INTO ledger_totals (user_id, span, start_ms, designation, transaction_type, "
             "is_imprevu, records, amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
             "ON CONFLICT (user_id, span, start_ms, designation, transaction_type, is_imprevu) "
             "DO UPDATE SET records = ledger_totals.records + excluded.records, "
             "amount = ledger_totals.amount + excluded.amount",
             key + QVariantList{move.records, move.amount});
    // An emptied checkpoint goes, so its sum restarts from an exact zero.
    if (move.records < 0)
        sql.exec("DELETE FROM ledger_totals WHERE user_id = ? AND span = ? AND start_ms = ? "
                 "AND designation = ? AND transaction_type = ? AND is_imprevu = ? AND records = 0",
                 key);
}

// One range's totals by category and kind, with an index so that adding a row stays constant-time
// however many categories there are (bank labels may make every record one of its own).
class RangeTotals {
public:
    // Adds (`sign` 1) or takes away (-1) a row of totals of one category and kind.
    void accumulate(const Row& row, int sign) {
        const std::pair key{row[1].toString(), row[2].toString()};
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            m_index.insert(key, m_totals.size());
            m_totals.append({key.first, key.second, sign * row[3].toLongLong(), sign * row[4].toDouble()});
        } else {
            CategoryTotal& total = m_totals[*found];
            total.count += sign * row[3].toLongLong();
            total.amount += sign * row[4].toDouble();
        }
    }

    QList<CategoryTotal> take() {
        m_totals.removeIf([](const CategoryTotal& total) { return total.count <= 0; });
        return std::move(m_totals);
    }

private:
    QHash<std::pair<QString, QString>, qsizetype> m_index;
    QList<CategoryTotal> m_totals;
};

// The arms one statement unites: powers of two, so each filter has few statements, all kept prepared,
// and at most half of a statement's arms read nothing.
constexpr std::array armCounts{1, 2, 4, 8, 16, 32, 64};

// The reads of the totals of several ranges, gathered first and then run as a few statements, each a
// union of arms that read one span of checkpoints or one run of rows: a year's trend is one statement
// of checkpoints instead of three per month.
class Batch {
public:
    Batch(Sql& sql, qint64 userId, const LedgerFilter& filter, LedgerGrouping grouping, qsizetype ranges)
        : m_sql(sql)
        , m_userId(userId)
        , m_filter(filter)
        , m_grouping(grouping)
        , m_totals(ranges) {}

    // Adds, or takes away, the checkpoints of `span` starting in [first, end). Adjacent months of a
    // trend share the hours between their local and UTC edges, which are read once for both.
    void checkpoints(qsizetype range, Span span, qint64 first, qint64 end, int sign) {
        if (first < end)
            read(m_checkpointReads, {m_userId, int(span), first, end}, range, sign);
    }

    // Adds `sign` times the records in [first, end), both on boundaries of levels[level]: the
    // coarser checkpoints between the coarser boundaries nearest to each end, and at each end the
    // checkpoints of this level between the end and that boundary, added or taken away. A month of
    // a zone 3 hours east of UTC is its UTC month less 3 hours at the end, plus 3 at the start.
    void tile(qsizetype range, std::size_t level, qint64 first, qint64 end, int sign) {
        const Span span = levels[level];
        if (level + 1 < levels.size()) {
            const qint64 innerFirst = nearestBoundary(levels[level + 1], first);
            const qint64 innerEnd = nearestBoundary(levels[level + 1], end);
            if (innerFirst < innerEnd) {
                checkpoints(range, span, std::min(first, innerFirst), std::max(first, innerFirst),
                            first < innerFirst ? sign : -sign);
                tile(range, level + 1, innerFirst, innerEnd, sign);
                checkpoints(range, span, std::min(end, innerEnd), std::max(end, innerEnd),
                            innerEnd < end ? sign : -sign);
                return;
            }
        }
        checkpoints(range, span, first, end, sign);
    }

    // Rows after `after` up to and including `upTo`.
    void rows(qsizetype range, const LedgerKey& after, const LedgerKey& upTo) {
        if (after.ms > upTo.ms || (after.ms == upTo.ms && after.id >= upTo.id))
            return;
        read(m_rowReads, {m_userId, after.ms, upTo.ms, after.ms, after.id, upTo.ms, upTo.id}, range, 1);
    }

    // What was added and not taken away again, per range: a category and kind whose records all lie
    // where checkpoints were taken away counts none (or, with a write between two statements, fewer).
    QList<QList<CategoryTotal>> run() {
        runAll(m_checkpointReads, checkpointTotalsQuery, {m_userId, -1, 0, 0});
        runAll(m_rowReads, rowTotalsQuery, {m_userId, 1, 0, 1, 0, 0, 0});
        QList<QList<CategoryTotal>> totals;
        totals.reserve(m_totals.size());
        for (RangeTotals& range : m_totals)
            totals.append(range.take());
        return totals;
    }

private:
    // One arm's values, and the ranges it adds to (sign 1) or takes from (-1).
    struct Read {
        QVariantList values;
        QList<std::pair<qsizetype, int>> targets;
    };

    static void read(QList<Read>& reads, const QVariantList& values, qsizetype range, int sign) {
        const auto same =
            std::find_if(reads.begin(), reads.end(), [&](const Read& read) { return read.values == values; });
        if (same != reads.end())
            same->targets.append({range, sign});
        else
            reads.append({values, {{range, sign}}});
    }

    // Runs `reads` in statements of `query`'s arms; an arm left over reads with `nothing`'s bounds,
    // which no record meets.
    void runAll(const QList<Read>& reads, QString (*query)(const LedgerFilter&, int, LedgerGrouping),
                const QVariantList& nothing) {
        for (qsizetype done = 0; done < reads.size();) {
            const qsizetype left = reads.size() - done;
            const int arms = *std::find_if(armCounts.begin(), armCounts.end() - 1,
                                           [&](int count) { return count >= left; });
            QVariantList values;
            for (int arm = 0; arm < arms; ++arm) {
                values << arm;
                values << (arm < left ? reads[done + arm].values : nothing);
                m_filter.clause(values);
            }
            for (const Row& row : m_sql.rows(query(m_filter, arms, m_grouping), values)) {
                for (const auto& [range, sign] : reads[done + row[0].toInt()].targets)
                    m_totals[range].accumulate(row, sign);
            }
            done += std::min<qsizetype>(arms, left);
        }
    }

    Sql& m_sql;
    const qint64 m_userId;
    const LedgerFilter& m_filter;
    const LedgerGrouping m_grouping;
    QList<Read> m_checkpointReads;
    QList<Read> m_rowReads;
    QList<RangeTotals> m_totals;
};

// `arms` copies of `arm`, each numbered by its first value, in one statement.
QString unionOf(const QString& arm, int arms) {
    QStringList parts;
    for (int i = 0; i < arms; ++i)
        parts << arm;
    return parts.join(QStringLiteral(" UNION ALL "));
}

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

// The grouped columns of an arm: the category is empty when the totals are by kind alone.
QString groupedColumns(LedgerGrouping grouping) {
    return grouping == LedgerGrouping::ByCategory ? QStringLiteral("designation, transaction_type")
                                                  : QStringLiteral("'', transaction_type");
}

QString groupedBy(LedgerGrouping grouping) {
    return grouping == LedgerGrouping::ByCategory ? QStringLiteral("designation, transaction_type")
                                                  : QStringLiteral("transaction_type");
}

QString checkpointTotalsQuery(const LedgerFilter& filter, int arms, LedgerGrouping grouping) {
    QVariantList ignored;
    return unionOf(
        QStringLiteral("SELECT CAST(? AS INTEGER), %1, SUM(records), SUM(amount) FROM ledger_totals "
                       "WHERE user_id = ? AND span = ? AND start_ms >= ? AND start_ms < ?%2 "
                       "GROUP BY %3")
            .arg(groupedColumns(grouping), filter.clause(ignored), groupedBy(grouping)),
        arms);
}

QString rowTotalsQuery(const LedgerFilter& filter, int arms, LedgerGrouping grouping) {
    QVariantList ignored;
    // The first two bounds give the index its range; the next two place the ends by id as well.
    return unionOf(QStringLiteral("SELECT CAST(? AS INTEGER), %1, COUNT(*), SUM(amount) FROM transactions "
                                  "WHERE user_id = ? AND occurred_ms >= ? AND occurred_ms <= ? "
                                  "AND (occurred_ms > ? OR id > ?) AND (occurred_ms < ? OR id <= ?)%2 "
                                  "GROUP BY %3")
                       .arg(groupedColumns(grouping), filter.clause(ignored), groupedBy(grouping)),
                   arms);
}

void ledgerChanged(Sql& sql, qint64 userId, const std::optional<LedgerEntry>& before,
                   const std::optional<LedgerEntry>& after) {
    ledgerChanged(sql, userId, before ? QList{*before} : QList<LedgerEntry>(),
                  after ? QList{*after} : QList<LedgerEntry>());
}

void ledgerChanged(Sql& sql, qint64 userId, const QList<LedgerEntry>& removed,
                   const QList<LedgerEntry>& added) {
    // Kept in key order: every write locks the rows it moves in one order, so two writes of a user that
    // move records between the same days in opposite directions wait for each other instead of
    // deadlocking.
    // A checkpoint's removals are applied before its additions, as separate moves: a record edited
    // within its hour leaves the hour's sum as exact as writing it anew would.
    std::map<CheckpointKey, std::pair<Move, Move>> moves;
    for (const auto& [entries, sign] : {std::pair{&removed, -1}, std::pair{&added, 1}}) {
        for (const LedgerEntry& entry : *entries) {
            for (const Span span : levels) {
                auto& [removal, addition] = moves[{span, startOf(span, entry.occurredMs), entry.designation,
                                                   entry.type, entry.imprevu}];
                Move& move = sign < 0 ? removal : addition;
                move.records += sign;
                move.amount += sign * entry.amount;
            }
        }
    }
    for (const auto& [checkpoint, removalAndAddition] : moves) {
        for (const Move& move : {removalAndAddition.first, removalAndAddition.second}) {
            if (move.records != 0)
                apply(sql, userId, checkpoint, move);
        }
    }
}

QList<QList<CategoryTotal>> ledgerTotals(Sql& sql, qint64 userId, const QList<LedgerRange>& ranges,
                                         const LedgerFilter& filter, LedgerGrouping grouping) {
    Batch batch(sql, userId, filter, grouping, ranges.size());
    for (qsizetype range = 0; range < ranges.size(); ++range) {
        const LedgerKey from = ranges[range].after.value_or(LedgerKey{earliestMs - 1, anyId});
        const LedgerKey& upTo = ranges[range].upTo;
        // Whole hours lie in [first, end): from the first hour boundary after `from` to the last one
        // before which `upTo` takes every record. The rows outside them, less than an hour at each
        // end (where a zone's offset is not whole hours, or the ends are records), are read one by one.
        const qint64 first = floorTo(from.ms, hourMs) + hourMs;
        const qint64 end = floorTo(upTo.id == anyId ? upTo.ms + 1 : upTo.ms, hourMs);
        if (first > end) {
            batch.rows(range, from, upTo);
            continue;
        }
        batch.rows(range, from, {first - 1, anyId});
        batch.rows(range, {end - 1, anyId}, upTo);
        batch.tile(range, 0, first, end, 1);
    }
    return batch.run();
}

QList<CategoryTotal> ledgerTotals(Sql& sql, qint64 userId, const std::optional<LedgerKey>& after,
                                  const LedgerKey& upTo, const LedgerFilter& filter,
                                  LedgerGrouping grouping) {
    return ledgerTotals(sql, userId, {LedgerRange{after, upTo}}, filter, grouping).first();
}

double signedAmount(const QString& type, double amount) {
    return type == QLatin1String("entree") ? amount : -amount;
}

double amountOf(const QList<CategoryTotal>& totals, const QString& type) {
    double sum = 0.0;
    for (const CategoryTotal& total : totals) {
        if (total.type == type)
            sum += total.amount;
    }
    return sum;
}

double netOf(const QList<CategoryTotal>& totals) {
    double net = 0.0;
    for (const CategoryTotal& total : totals)
        net += signedAmount(total.type, total.amount);
    return net;
}
