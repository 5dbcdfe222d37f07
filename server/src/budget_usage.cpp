/*
 * Loads budgets and works out how much of each is spent. Both loaders share one SELECT and pass
 * each row through withUsage(), which asks usedAmount() for the sum. Nothing here stores the
 * result: it is computed from the transactions at every read, so it follows their edits and
 * deletions.
 */
#include "budget_usage.h"

#include "periods.h"

namespace {

// Ends in its WHERE clause so that callers can append a condition or an ORDER BY; the user id
// stays the first bound value.
const QString selectBudgets = QStringLiteral(
    "SELECT id, name, limit_amount, unit, unit_price, quantity, period FROM budgets WHERE user_id = ?");

Budget withUsage(Sql& sql, qint64 userId, const Row& row, const QDateTime& now) {
    Budget budget{row[0].toLongLong(), row[1].toString(), row[2].toDouble(), row[3].toString(),
                  row[4].toDouble(),   row[5].toDouble(), row[6].toString(), 0.0};
    budget.used = usedAmount(sql, userId, budget.name, budget.period, now);
    return budget;
}

} // namespace

QList<Budget> budgetsWithUsage(Sql& sql, qint64 userId, const QDateTime& now) {
    QList<Budget> budgets;
    // One now serves the whole list, so budgets with the same period are measured over the same
    // window. Each budget costs one more query.
    for (const Row& row : sql.rows(selectBudgets + " ORDER BY id", {userId}))
        budgets.append(withUsage(sql, userId, row, now));
    return budgets;
}

std::optional<Budget> budgetWithUsage(Sql& sql, qint64 userId, qint64 id, const QDateTime& now) {
    const std::optional<Row> row = sql.row(selectBudgets + " AND id = ?", {userId, id});
    if (!row)
        return std::nullopt;
    return withUsage(sql, userId, *row, now);
}

double usedAmount(Sql& sql, qint64 userId, const QString& name, const QString& period, const QDateTime& now) {
    const Window window = periodWindow(period, now);
    // The window includes its start and excludes its end, so an expense exactly on a boundary
    // counts in one period only. With no matching expense, COALESCE gives 0.
    return sql
        .value("SELECT COALESCE(SUM(amount), 0) FROM transactions WHERE user_id = ? AND designation = ? "
               "AND transaction_type = 'sortie' AND is_imprevu = 0 AND occurred_ms >= ? AND occurred_ms < ?",
               {userId, name, window.start, window.end})
        .toDouble();
}

QJsonObject budgetJson(const Budget& budget) {
    return {{"id", budget.id},
            {"name", budget.name},
            {"limit", budget.limit},
            {"used", budget.used},
            {"unit", budget.unit},
            {"unit_price", budget.unitPrice},
            {"quantity", budget.quantity},
            {"period", budget.period}};
}
