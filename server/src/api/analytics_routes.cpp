/*
 * Computes the figures of the summary page in one reply. Ledger totals are fetched together for
 * twelve months, seven days and the whole ledger, then cut apart by position, so the order in
 * which the windows are appended must match the slices taken later. Budgets are read separately
 * and merged by name, and the balances combine both sources.
 */
#include "analytics_routes.h"

#include "store/budget_usage.h"
#include "store/ledger_totals.h"
#include "store/periods.h"

#include <QJsonDocument>
#include <algorithm>

namespace {

// The user's totals by kind over each window, then over the whole ledger, from the ledger's
// checkpoints.
QList<QList<CategoryTotal>> totalsOver(Sql& sql, qint64 userId, const QList<Window>& windows,
                                       const LedgerFilter& filter = {}) {
    // A window holds its start but not its end: 1000 to 2000 becomes the keys 999 and 1999, so
    // adjoining windows share a boundary key and count no movement twice. The range added last has
    // no lower bound, which is why callers find the whole ledger in last().
    QList<LedgerRange> ranges;
    for (const Window& window : windows)
        ranges.append({LedgerKey{window.start - 1, anyId}, LedgerKey{window.end - 1, anyId}});
    ranges.append({std::nullopt, LedgerKey{latestMs, anyId}});
    return ledgerTotals(sql, userId, ranges, filter, LedgerGrouping::ByKind);
}

QJsonArray expensesOf(const QList<QList<CategoryTotal>>& totals) {
    QJsonArray array;
    for (const QList<CategoryTotal>& window : totals)
        array.append(amountOf(window, "sortie"));
    return array;
}

Response summary(Sql& sql, const Request&, const Caller& caller) {
    // One reading of the clock serves the months, the days and the budgets, so a request that runs
    // across midnight still describes a single day.
    const QDateTime now = QDateTime::currentDateTime();
    QList<Window> months;
    for (int offset = -11; offset <= 0; ++offset)
        months.append(monthWindow(now, offset));
    QList<Window> days;
    for (int offset = -6; offset <= 0; ++offset)
        days.append(dayWindow(now, offset));

    // Entries 0 to 11 are the months, 12 to 18 the days and 19 the whole ledger. The days go onto
    // a copy because months.size() must still be 12 for the slices below.
    const QList<QList<CategoryTotal>> totals = totalsOver(sql, caller.userId, QList<Window>(months) << days);
    const double income = amountOf(totals.last(), "entree");
    const double expenses = amountOf(totals.last(), "sortie");
    const double unforeseen = amountOf(
        totalsOver(sql, caller.userId, {}, {.category = {}, .imprevu = true, .type = "sortie"}).last(),
        "sortie");

    // Budgets that share a name share one planned-versus-actual entry, at the place of the first.
    QList<QPair<QString, QPair<double, double>>> perName;
    double planned = 0.0;
    double stillPlanned = 0.0;
    for (const Budget& budget : budgetsWithUsage(sql, caller.userId, now)) {
        planned += budget.limit;
        // An overspent budget reserves nothing rather than a negative sum: limits 100 and 200 with
        // 130 and 50 used leave 0 + 150 set aside.
        stillPlanned += std::max(budget.limit - budget.used, 0.0);
        const auto same = std::find_if(perName.begin(), perName.end(),
                                       [&](const auto& entry) { return entry.first == budget.name; });
        if (same == perName.end()) {
            perName.append({budget.name, {budget.limit, budget.used}});
        } else {
            same->second.first += budget.limit;
            same->second.second += budget.used;
        }
    }
    QList<QPair<QString, QJsonValue>> budgetVsActual;
    for (const auto& [name, figures] : perName)
        budgetVsActual.append({name, QJsonObject{{"planned", figures.first}, {"actual", figures.second}}});

    const QJsonObject figures{
        {"monthly", expensesOf(totals.first(months.size()))},
        {"weekly", expensesOf(totals.sliced(months.size(), days.size()))},
        {"income", income},
        {"expenses", expenses},
        {"current_balance", income - expenses},
        // What is left once the unspent part of every budget is set aside.
        {"real_balance", income - expenses - stillPlanned},
        {"total_imprevu", unforeseen},
        {"total_planned", planned},
    };
    // QJsonObject sorts its keys, which would lose the order of the budgets, so this member is
    // built apart and joined to the finished text.
    const QByteArray body = withMember(QJsonDocument(figures).toJson(QJsonDocument::Compact),
                                       "budget_vs_actual", orderedJsonObject(budgetVsActual));
    return {Status::Ok, body, {}};
}

} // namespace

void addAnalyticsRoutes(Router& router) {
    router.addForUser(Method::Get, "/analytics/summary", summary);
}
