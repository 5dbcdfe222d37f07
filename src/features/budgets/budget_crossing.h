#pragma once

#include "budget_level.h"
#include "records/budget.h"

#include <QList>
#include <QString>

// A budget that reached a later level (its alert threshold, or an overrun) between two readings.
struct BudgetCrossing {
    QString name;
    BudgetLevel level = BudgetLevel::Below;
    double used = 0.0;
    double limit = 0.0;

    bool operator==(const BudgetCrossing&) const = default;
};

namespace BudgetCrossings {
// The budgets of `after`, in its order, whose level rose from their level in `before`. A budget is
// the same budget when its id and its name are unchanged: a budget created, renamed or deleted in
// between did not cross anything. Levels are decided on the amounts as the currency writes them.
QList<BudgetCrossing> between(const QList<Budget>& before, const QList<Budget>& after,
                              const QString& currency);
// "« Alimentation » : 85% du budget utilisé", or "« Alimentation » dépassé de 1 500 Ar".
QString alertText(const BudgetCrossing& crossing, const QString& currency);
} // namespace BudgetCrossings
