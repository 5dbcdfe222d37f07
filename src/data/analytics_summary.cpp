#include "analytics_summary.h"

#include "decode_error.h"
#include "json_fields.h"

#include <QVariantMap>

AnalyticsSummary::AnalyticsSummary(QList<double> monthly, double income, double expenses,
                                   BudgetVsActual budgetVsActual)
    : m_monthly(std::move(monthly))
    , m_income(income)
    , m_expenses(expenses)
    , m_budgetVsActual(std::move(budgetVsActual)) {}

namespace {
AnalyticsSummary::BudgetVsActual ordered(const QJsonObject& members, const QStringList& order) {
    AnalyticsSummary::BudgetVsActual result;
    QStringList remaining = members.keys();
    for (const QString& key : order) {
        if (remaining.removeOne(key))
            result.append({key, members.value(key)});
    }
    for (const QString& key : remaining)
        result.append({key, members.value(key)});
    return result;
}
} // namespace

AnalyticsSummary AnalyticsSummary::fromJson(const QJsonObject& json, const QStringList& budgetOrder) {
    using namespace JsonFields;
    QList<double> monthly = numberList(json.value(QStringLiteral("monthly")), QStringLiteral("monthly"));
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

QVariantList AnalyticsSummary::budgetVsActualList() const {
    QVariantList list;
    for (const auto& [category, value] : m_budgetVsActual)
        list.append(QVariantMap{{QStringLiteral("category"), category},
                                {QStringLiteral("value"), value.toVariant()}});
    return list;
}
