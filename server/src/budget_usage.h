#pragma once

#include "sql.h"

#include <QDateTime>
#include <QJsonObject>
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
};

// The caller's budgets in creation order, each with "used": the sum of ordinary expenses (not
// unforeseen) whose designation equals the budget's name, inside the current window of its period.
QList<Budget> budgetsWithUsage(Sql& sql, qint64 userId, const QDateTime& now);

// One of the caller's budgets, nothing when the id belongs to no budget of theirs.
std::optional<Budget> budgetWithUsage(Sql& sql, qint64 userId, qint64 id, const QDateTime& now);

double usedAmount(Sql& sql, qint64 userId, const QString& name, const QString& period, const QDateTime& now);

QJsonObject budgetJson(const Budget& budget);
