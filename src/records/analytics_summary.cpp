/*
 * Decodes the summary reply at two levels of strictness. fromJson() checks the top-level keys and
 * throws on a bad one, while ordered() puts the categories in their written order and entry()
 * drops a faulty category with a warning.
 */
#include "analytics_summary.h"

#include "json/decode_error.h"
#include "json/json_fields.h"

#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcSummary, "mivora.analytics")

AnalyticsSummary::AnalyticsSummary(QList<double> monthly, double income, double expenses,
                                   BudgetVsActual budgetVsActual)
    : m_monthly(std::move(monthly))
    , m_income(income)
    , m_expenses(expenses)
    , m_budgetVsActual(std::move(budgetVsActual)) {}

namespace {
// One category without its two figures cannot be drawn, but the others still can: it is left out,
// and the log says why, rather than failing the whole summary.
std::optional<BudgetVsActualEntry> entry(const QString& category, const QJsonValue& member) {
    if (!member.isObject()) {
        qCWarning(lcSummary).noquote()
            << QStringLiteral("\"budget_vs_actual\".\"%1\" is not an object; left out").arg(category);
        return std::nullopt;
    }
    const QJsonObject figures = member.toObject();
    // isDouble() is false for a missing key as well as for text such as "12". The first bad figure
    // ends the check, so a category lacking both is logged for "planned" only.
    for (const QString& key : {QStringLiteral("planned"), QStringLiteral("actual")}) {
        if (!figures.value(key).isDouble()) {
            qCWarning(lcSummary).noquote()
                << QStringLiteral("\"budget_vs_actual\".\"%1\" has no number \"%2\"; left out")
                       .arg(category, key);
            return std::nullopt;
        }
    }
    return BudgetVsActualEntry{category, figures.value(QStringLiteral("planned")).toDouble(),
                               figures.value(QStringLiteral("actual")).toDouble()};
}

// With members a, b and c and the order c, x, a, the result is c, a, b: x is no member and is
// passed over, and b, which the order does not name, comes last.
AnalyticsSummary::BudgetVsActual ordered(const QJsonObject& members, const QStringList& order) {
    AnalyticsSummary::BudgetVsActual result;
    const auto keep = [&](const QString& key) {
        if (std::optional<BudgetVsActualEntry> kept = entry(key, members.value(key)))
            result.append(*std::move(kept));
    };
    QStringList remaining = members.keys();
    for (const QString& key : order) {
        // Taking the key out of the remaining ones means a name repeated in the order yields one
        // entry.
        if (remaining.removeOne(key))
            keep(key);
    }
    for (const QString& key : remaining)
        keep(key);
    return result;
}
} // namespace

AnalyticsSummary AnalyticsSummary::fromJson(const QJsonObject& json, const QStringList& budgetOrder) {
    using namespace JsonFields;
    // The reply's keys are checked in the order of these calls, which decides the one reported
    // when several are wrong.
    QList<double> monthly = numberList(json.value(QStringLiteral("monthly")), QStringLiteral("monthly"));
    // Called for its check alone; the list it returns is discarded.
    if (!isAbsent(json, QStringLiteral("weekly")))
        numberList(json.value(QStringLiteral("weekly")), QStringLiteral("weekly"));
    const double income = number(json, QStringLiteral("income"), 0.0);
    const double expenses = number(json, QStringLiteral("expenses"), 0.0);
    expectNumber(json, QStringLiteral("current_balance"));
    expectNumber(json, QStringLiteral("real_balance"));
    BudgetVsActual budgetVsActual;
    // An absent key leaves the list empty, whereas a present value of another type fails the whole
    // summary.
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
