/*
 * Turns the summary reply into an AnalyticsSummary, checking it on the way. fromJson reads the
 * members one after another, so the first bad one decides which DecodeError the caller gets, and
 * the object is built after the last check. The budget members go through ordered(), which
 * restores their written order, and entry(), which checks the figures of each.
 */
#include "analytics_summary.h"

#include "decode_error.h"
#include "json_fields.h"


AnalyticsSummary::AnalyticsSummary(QList<double> monthly, double income, double expenses,
                                   BudgetVsActual budgetVsActual)
    : m_monthly(std::move(monthly))
    , m_income(income)
    , m_expenses(expenses)
    , m_budgetVsActual(std::move(budgetVsActual)) {}

namespace {
BudgetVsActualEntry entry(const QString& category, const QJsonValue& member) {
    if (!member.isObject())
        throw DecodeError(QStringLiteral("\"budget_vs_actual\".\"%1\" must be an object").arg(category));
    const QJsonObject figures = member.toObject();
    // An absent key yields an undefined value, whose isDouble() is false, so missing and mistyped
    // figures are refused alike. If both are bad, the error names "planned".
    for (const QString& key : {QStringLiteral("planned"), QStringLiteral("actual")}) {
        if (!figures.value(key).isDouble())
            throw DecodeError(
                QStringLiteral("\"budget_vs_actual\".\"%1\" needs the number \"%2\"").arg(category, key));
    }
    return {category, figures.value(QStringLiteral("planned")).toDouble(),
            figures.value(QStringLiteral("actual")).toDouble()};
}

AnalyticsSummary::BudgetVsActual ordered(const QJsonObject& members, const QStringList& order) {
    AnalyticsSummary::BudgetVsActual result;
    QStringList remaining = members.keys();
    for (const QString& key : order) {
        // removeOne() is both the membership test and the bookkeeping: a listed key the object
        // lacks is skipped, and a repeated one is taken once. Order b, x, b with members a, b, c
        // gives b, a, c.
        if (remaining.removeOne(key))
            result.append(entry(key, members.value(key)));
    }
    // Members that `order` does not list are still kept, after the listed ones and in the order of
    // keys().
    for (const QString& key : remaining)
        result.append(entry(key, members.value(key)));
    return result;
}
} // namespace

AnalyticsSummary AnalyticsSummary::fromJson(const QJsonObject& json, const QStringList& budgetOrder) {
    using namespace JsonFields;
    QList<double> monthly = numberList(json.value(QStringLiteral("monthly")), QStringLiteral("monthly"));
    // The list is discarded; the call is made for its type check.
    if (!isAbsent(json, QStringLiteral("weekly")))
        numberList(json.value(QStringLiteral("weekly")), QStringLiteral("weekly"));
    const double income = number(json, QStringLiteral("income"), 0.0);
    const double expenses = number(json, QStringLiteral("expenses"), 0.0);
    expectNumber(json, QStringLiteral("current_balance"));
    expectNumber(json, QStringLiteral("real_balance"));
    BudgetVsActual budgetVsActual;
    if (!isAbsent(json, QStringLiteral("budget_vs_actual"))) {
        const QJsonValue members = json.value(QStringLiteral("budget_vs_actual"));
        if (!members.isObject())
            throw DecodeError(QStringLiteral("\"budget_vs_actual\" must be an object"));
        budgetVsActual = ordered(members.toObject(), budgetOrder);
    }
    expectNumber(json, QStringLiteral("total_imprevu"));
    expectNumber(json, QStringLiteral("total_planned"));
    return AnalyticsSummary(std::move(monthly), income, expenses, std::move(budgetVsActual));
}
