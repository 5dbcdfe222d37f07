/*
 * Works out how much of each budget is spent by joining budgets to matching transactions, and
 * writes budgets as JSON. The SQL text and its values are built separately and meet only by
 * position, so the placeholders and the value lists must change together. Both the list and the
 * single-budget reader go through the same query, which computes the window inside SQL because
 * each budget has its own period.
 */
#include "budget_usage.h"

#include "http/json_text.h"
#include "periods.h"

#include <array>
#include <limits>

namespace {

// The labels whose window is not all time, in the order of the CASE arms below.
const std::array<QString, 4> windowedPeriods{QStringLiteral("Jours"), QStringLiteral("Semaine"),
                                             QStringLiteral("Mois"), QStringLiteral("Année")};

// One CASE picking the bound of each budget's own window from the values bound in `caseValues`.
// The casts give PostgreSQL the types it cannot infer from bare parameters.
QString windowBound() {
    // Four arms take two values each and the ELSE takes one, so a bound uses 9 placeholders. The
    // query has two bounds and a user id, 19 in all, or 20 with a budget id.
    QString arms;
    for (qsizetype i = 0; i < qsizetype(windowedPeriods.size()); ++i)
        arms += QStringLiteral("WHEN CAST(? AS TEXT) THEN CAST(? AS BIGINT) ");
    return QStringLiteral("CASE b.period %1ELSE CAST(? AS BIGINT) END").arg(arms);
}

// Emits label, bound, label, bound and so on, in the order of the placeholders in windowBound.
QVariantList caseValues(const QDateTime& now, bool start) {
    QVariantList values;
    for (const QString& period : windowedPeriods) {
        const Window window = periodWindow(period, now);
        values << period << (start ? window.start : window.end);
    }
    // A label outside the list gets the widest possible range, which amounts to all time.
    values << (start ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    return values;
}

// Reads columns by position, so it must follow the order of the SELECT list in budgetUsageQuery.
Budget budgetFrom(const Row& row) {
    return {row[0].toLongLong(), row[1].toString(), row[2].toDouble(), row[3].toString(),  row[4].toDouble(),
            row[5].toDouble(),   row[6].toString(), row[7].toDouble(), row[8].toLongLong()};
}

QList<Budget> query(Sql& sql, qint64 userId, std::optional<qint64> id, const QDateTime& now) {
    // The budget id goes last because its placeholder is the last one in the SQL text.
    QVariantList values = budgetUsageValues(userId, now);
    if (id)
        values << *id;
    QList<Budget> budgets;
    for (const Row& row :
         sql.rows(budgetUsageQuery(id ? BudgetSelection::One : BudgetSelection::All), values))
        budgets.append(budgetFrom(row));
    return budgets;
}

} // namespace

QString budgetUsageQuery(BudgetSelection selection) {
    // The transaction conditions sit in ON, not WHERE, so a budget without expenses keeps its row
    // and COALESCE turns its sum into 0. Both %1 marks receive the same CASE text; only the bound
    // values differ.
    return QStringLiteral(
               "SELECT b.id, b.name, b.limit_amount, b.unit, b.unit_price, b.quantity, b.period, "
               "COALESCE(SUM(t.amount), 0), b.version FROM budgets b LEFT JOIN transactions t "
               "ON t.user_id = b.user_id AND t.designation = b.name AND t.transaction_type = 'sortie' "
               "AND t.is_imprevu = 0 AND t.occurred_ms >= %1 AND t.occurred_ms < %1 "
               "WHERE b.user_id = ? %2"
               "GROUP BY b.id, b.name, b.limit_amount, b.unit, b.unit_price, b.quantity, b.period, b.version "
               "ORDER BY b.id")
        .arg(windowBound(), selection == BudgetSelection::One ? QStringLiteral("AND b.id = ? ") : QString());
}

QVariantList budgetUsageValues(qint64 userId, const QDateTime& now) {
    return caseValues(now, true) + caseValues(now, false) + QVariantList{userId};
}

QList<Budget> budgetsWithUsage(Sql& sql, qint64 userId, const QDateTime& now) {
    return query(sql, userId, std::nullopt, now);
}

std::optional<Budget> budgetWithUsage(Sql& sql, qint64 userId, qint64 id, const QDateTime& now) {
    const QList<Budget> found = query(sql, userId, id, now);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Needs only a name and a period, not a stored budget. Its filters repeat those of the joined
// query and must stay in step with them, or the two totals would disagree.
double usedAmount(Sql& sql, qint64 userId, const QString& name, const QString& period, const QDateTime& now) {
    const Window window = periodWindow(period, now);
    return sql
        .value("SELECT COALESCE(SUM(amount), 0) FROM transactions WHERE user_id = ? AND designation = ? "
               "AND transaction_type = 'sortie' AND is_imprevu = 0 AND occurred_ms >= ? AND occurred_ms < ?",
               {userId, name, window.start, window.end})
        .toDouble();
}

QByteArray budgetJson(const Budget& budget, bool withVersion) {
    // Members in the order QJsonObject would sort them, so the text is what it always was.
    QByteArray out = "{\"id\":";
    appendJsonNumber(out, budget.id);
    out += ",\"limit\":";
    appendJsonNumber(out, budget.limit);
    out += ",\"name\":";
    appendJsonString(out, budget.name);
    out += ",\"period\":";
    appendJsonString(out, budget.period);
    out += ",\"quantity\":";
    appendJsonNumber(out, budget.quantity);
    out += ",\"unit\":";
    appendJsonString(out, budget.unit);
    out += ",\"unit_price\":";
    appendJsonNumber(out, budget.unitPrice);
    out += ",\"used\":";
    appendJsonNumber(out, budget.used);
    if (withVersion) {
        // Sorts after "used", so the optional member can go at the end without disturbing the
        // order.
        out += ",\"version\":";
        appendJsonNumber(out, budget.version);
    }
    return out + '}';
}
