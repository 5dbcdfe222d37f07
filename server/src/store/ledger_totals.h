#pragma once

#include "sql.h"

#include <QString>
#include <limits>
#include <optional>

// What one transaction adds to its user's totals.
struct LedgerEntry {
    qint64 occurredMs;
    QString designation;
    QString type; // "entree" or "sortie"
    bool imprevu;
    double amount;
};

// The write-path hook: every write that adds, changes or removes a transaction calls it once, inside
// the write's own database transaction, with the record as it was (nothing for a create) and as it is
// (nothing for a removal). It keeps ledger_totals, the user's totals per UTC hour, per UTC day and per UTC
// calendar month (by category, kind and unforeseen mark), equal to the sums over the rows, so a running
// balance or the totals of a period read a few dozen checkpoints instead of the whole ledger.
void ledgerChanged(Sql& sql, qint64 userId, const std::optional<LedgerEntry>& before,
                   const std::optional<LedgerEntry>& after);

// The same for many records at once (a batch added, an import undone): the moves of each checkpoint are
// summed first, so each checkpoint is written once however many of the records it holds.
void ledgerChanged(Sql& sql, qint64 userId, const QList<LedgerEntry>& removed,
                   const QList<LedgerEntry>& added);

// A place in the ledger's order: by instant, then by id.
struct LedgerKey {
    qint64 ms;
    qint64 id;
};
constexpr qint64 anyId = std::numeric_limits<qint64>::max();

// The records a query keeps; an absent member keeps every record.
struct LedgerFilter {
    std::optional<QString> category;
    std::optional<bool> imprevu;
    std::optional<QString> type;

    bool keepsAll() const { return !category && !imprevu && !type; }
    // " AND designation = ?"… for the members set, and their values appended to `values`; the
    // columns have the same names in transactions and ledger_totals.
    QString clause(QVariantList& values) const;
};

struct CategoryTotal {
    QString category;
    QString type;
    qint64 count;
    double amount;
};

// What the totals are told apart by: category and kind, or kind alone (a balance, a month's income
// and expenses), which reads a row per kind whatever the number of categories.
enum class LedgerGrouping { ByCategory, ByKind };

// The totals, by category and kind (or by kind alone, with an empty category), of the records after `after`
// (from the first record when absent) up to and including `upTo` that `filter` keeps. Reads the months in
// between, days and hours only towards the ends (added or taken away, whichever is fewer), and the rows of
// the partial hours at both ends: a month of any zone (whose edges fall on UTC hours, or half or three
// quarters of an hour off them) costs one month, at most a dozen hours at each edge, and under an hour of
// rows.
QList<CategoryTotal> ledgerTotals(Sql& sql, qint64 userId, const std::optional<LedgerKey>& after,
                                  const LedgerKey& upTo, const LedgerFilter& filter = {},
                                  LedgerGrouping grouping = LedgerGrouping::ByCategory);

// One range of ledgerTotals().
struct LedgerRange {
    std::optional<LedgerKey> after;
    LedgerKey upTo;
};

// The totals of each range, as ledgerTotals() gives them, read together in a few statements.
QList<QList<CategoryTotal>> ledgerTotals(Sql& sql, qint64 userId, const QList<LedgerRange>& ranges,
                                         const LedgerFilter& filter = {},
                                         LedgerGrouping grouping = LedgerGrouping::ByCategory);

// Income adds, expense subtracts.
double signedAmount(const QString& type, double amount);
double netOf(const QList<CategoryTotal>& totals);
// The sum of the totals of one kind ("entree" or "sortie").
double amountOf(const QList<CategoryTotal>& totals, const QString& type);

// The statements ledgerTotals() runs, for the query-plan test: unions of `arms` arms, each
// numbered by its first value and reading either the checkpoints of one span (user, span, first
// start, end start, then the filter's values) or the rows of a run (user, lowest instant, highest
// instant, after instant, after id, up-to instant, up-to id, then the filter's values).
QString checkpointTotalsQuery(const LedgerFilter& filter, int arms,
                              LedgerGrouping grouping = LedgerGrouping::ByCategory);
QString rowTotalsQuery(const LedgerFilter& filter, int arms,
                       LedgerGrouping grouping = LedgerGrouping::ByCategory);

// Before any date a client can send (1 January of year 1) and after any (year 10000), on the
// boundary of a UTC day.
constexpr qint64 earliestMs = -62136115200000;
constexpr qint64 latestMs = 253402300800000;
