/*
 * Compares two readings of the budgets, reports those whose level rose, and words the alert for
 * each. between() copies the later amounts into the crossing, so alertText() needs neither list.
 * Both must be given the same currency, since it decides the level as well as the written amounts.
 */
#include "budget_crossing.h"

#include "budget_figures.h"
#include "format/currency_formatter.h"
#include "format/percent_formatter.h"

#include <QHash>

namespace BudgetCrossings {

QList<BudgetCrossing> between(const QList<Budget>& before, const QList<Budget>& after,
                              const QString& currency) {
    // Points into `before`, which stays unchanged for the whole call. If an id occurred twice, the
    // last entry would win.
    QHash<QString, const Budget*> earlier;
    for (const Budget& budget : before)
        earlier.insert(budget.id(), &budget);
    QList<BudgetCrossing> crossings;
    for (const Budget& budget : after) {
        const Budget* previous = earlier.value(budget.id());
        if (!previous || previous->name() != budget.name())
            continue;
        const BudgetLevel from = BudgetLevels::levelOf(previous->used(), previous->limit(), currency);
        const BudgetLevel to = BudgetLevels::levelOf(budget.used(), budget.limit(), currency);
        // Only a rise counts: a budget that was already over and goes further over gives no second
        // crossing.
        if (to > from)
            crossings.append({budget.name(), to, budget.used(), budget.limit()});
    }
    return crossings;
}

QString alertText(const BudgetCrossing& crossing, const QString& currency) {
    if (crossing.level == BudgetLevel::Over) {
        // 11 500 used of 10 000 reports the excess, 1 500. Both texts are filled in by one arg()
        // call, so a "%2" inside a budget's name is not replaced.
        return QStringLiteral("« %1 » dépassé de %2")
            .arg(crossing.name, CurrencyFormatter::format(currency, crossing.used - crossing.limit));
    }
    return QStringLiteral("« %1 » : %2 du budget utilisé")
        .arg(crossing.name,
             PercentFormatter::format(BudgetFigures::percentage(crossing.used, crossing.limit)));
}

} // namespace BudgetCrossings
