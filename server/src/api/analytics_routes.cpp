#include "analytics_routes.h"

#include "store/budget_usage.h"
#include "store/periods.h"

#include <QJsonDocument>
#include <algorithm>

namespace {

struct Expense {
    qint64 occurredMs;
    double amount;
};

// Sums the expenses that fall in each window, in window order.
QJsonArray bucketed(const QList<Expense>& expenses, const QList<Window>& windows) {
    QJsonArray sums;
    for (const Window& window : windows) {
        double sum = 0.0;
        for (const Expense& e : expenses) {
            if (e.occurredMs >= window.start && e.occurredMs < window.end)
                sum += e.amount;
        }
        sums.append(sum);
    }
    return sums;
}

Response summary(Sql& sql, const Request&, const Caller& caller) {
    const QDateTime now = QDateTime::currentDateTime();
    QList<Window> months;
    for (int offset = -11; offset <= 0; ++offset)
        months.append(monthWindow(now, offset));
    QList<Window> days;
    for (int offset = -6; offset <= 0; ++offset)
        days.append(dayWindow(now, offset));

    QList<Expense> recent;
    const QList<Row> rows =
        sql.rows("SELECT occurred_ms, amount FROM transactions WHERE user_id = ? "
                 "AND transaction_type = 'sortie' AND occurred_ms >= ? AND occurred_ms < ?",
                 {caller.userId, months.first().start, months.last().end});
    for (const Row& row : rows)
        recent.append({row[0].toLongLong(), row[1].toDouble()});

    const Row totals = *sql.row(
        "SELECT COALESCE(SUM(CASE WHEN transaction_type = 'entree' THEN amount ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN transaction_type = 'sortie' THEN amount ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN transaction_type = 'sortie' AND is_imprevu = 1 THEN amount ELSE 0 END), 0) "
        "FROM transactions WHERE user_id = ?",
        {caller.userId});
    const double income = totals[0].toDouble();
    const double expenses = totals[1].toDouble();

    // Budgets that share a name share one planned-versus-actual entry, at the place of the first.
    QList<QPair<QString, QPair<double, double>>> perName;
    double planned = 0.0;
    double stillPlanned = 0.0;
    for (const Budget& budget : budgetsWithUsage(sql, caller.userId, now)) {
        planned += budget.limit;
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
        {"monthly", bucketed(recent, months)},
        {"weekly", bucketed(recent, days)},
        {"income", income},
        {"expenses", expenses},
        {"current_balance", income - expenses},
        // What is left once the unspent part of every budget is set aside.
        {"real_balance", income - expenses - stillPlanned},
        {"total_imprevu", totals[2].toDouble()},
        {"total_planned", planned},
    };
    const QByteArray body = withMember(QJsonDocument(figures).toJson(QJsonDocument::Compact),
                                       "budget_vs_actual", orderedJsonObject(budgetVsActual));
    return {Status::Ok, body, {}};
}

} // namespace

void addAnalyticsRoutes(Router& router) {
    router.addForUser(Method::Get, "/analytics/summary", summary, Cost::HeavyRead);
}
