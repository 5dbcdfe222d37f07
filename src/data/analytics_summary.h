#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <utility>

// The backend's summary figures. Built only from a "/analytics/summary" reply.
class AnalyticsSummary {
    Q_GADGET
    QML_VALUE_TYPE(analyticsSummary)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QList<double> monthly READ monthly CONSTANT)
    Q_PROPERTY(double income READ income CONSTANT)
    Q_PROPERTY(double expenses READ expenses CONSTANT)
    // [{category, value}] in reply order; `value` is the member as sent ({planned, actual}).
    Q_PROPERTY(QVariantList budgetVsActual READ budgetVsActualList CONSTANT)

public:
    using BudgetVsActual = QList<std::pair<QString, QJsonValue>>;

    AnalyticsSummary() = default;
    AnalyticsSummary(QList<double> monthly, double income, double expenses, BudgetVsActual budgetVsActual);

    // "monthly" is required; "income", "expenses" and "budget_vs_actual" have defaults; "weekly",
    // "current_balance", "real_balance", "total_imprevu" and "total_planned" are checked but not kept.
    // `budgetOrder` is the written order of "budget_vs_actual"'s members, which QJsonObject loses.
    // Throws DecodeError on the first missing or mistyped member.
    static AnalyticsSummary fromJson(const QJsonObject& json, const QStringList& budgetOrder);

    const QList<double>& monthly() const { return m_monthly; }
    double income() const { return m_income; }
    double expenses() const { return m_expenses; }
    const BudgetVsActual& budgetVsActual() const { return m_budgetVsActual; }
    QVariantList budgetVsActualList() const;

private:
    QList<double> m_monthly;
    double m_income = 0.0;
    double m_expenses = 0.0;
    BudgetVsActual m_budgetVsActual;
};
