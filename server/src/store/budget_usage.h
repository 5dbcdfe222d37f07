#pragma once

#include "sql.h"

#include <QDateTime>
#include <optional>

struct Budget {
    qint64 id;
    QString name;
    double limit;
    QString unit;
    double unitPrice;
    double quantity;
    QString period;
    double used;
    qint64 version;
};

// The caller's budgets in creation order, each with "used": the sum of ordinary expenses (not
// unforeseen) whose designation equals the budget's name, inside the current window of its period.
// One grouped query answers for all budgets, served by the transactions_budget_usage index.
QList<Budget> budgetsWithUsage(Sql& sql, qint64 userId, const QDateTime& now);

// One of the caller's budgets, nothing when the id belongs to no budget of theirs.
std::optional<Budget> budgetWithUsage(Sql& sql, qint64 userId, qint64 id, const QDateTime& now);

double usedAmount(Sql& sql, qint64 userId, const QString& name, const QString& period, const QDateTime& now);

// That query, for all of a user's budgets or for one, and its values: for the window start, then
// for its end, each period label followed by its bound (Jours, Semaine, Mois, Année) and the
// bound for any other label; then the user id. Selecting one budget adds its id at the end.
enum class BudgetSelection { All, One };
QString budgetUsageQuery(BudgetSelection selection);
QVariantList budgetUsageValues(qint64 userId, const QDateTime& now);

// The budget as its replies carry it; a list asked for versions adds a "version" member.
QByteArray budgetJson(const Budget& budget, bool withVersion = false);
