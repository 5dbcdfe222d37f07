#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One category of the planned-versus-actual figures: the amount set aside and the amount spent.
class BudgetVsActualEntry {
    Q_GADGET
    QML_VALUE_TYPE(budgetVsActualEntry)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(double planned MEMBER planned CONSTANT)
    Q_PROPERTY(double actual MEMBER actual CONSTANT)

public:
    QString category;
    double planned = 0.0;
    double actual = 0.0;

    bool operator==(const BudgetVsActualEntry&) const = default;
};

// The backend's summary figures. Built only from a "/analytics/summary" reply.
class AnalyticsSummary {
    Q_GADGET
    QML_VALUE_TYPE(analyticsSummary)
    QML_UNCREATABLE("Decoded from the backend")
    Q_PROPERTY(QList<double> monthly READ monthly CONSTANT)
    Q_PROPERTY(double income READ income CONSTANT)
    Q_PROPERTY(double expenses READ expenses CONSTANT)
    // In reply order.
    Q_PROPERTY(QList<BudgetVsActualEntry> budgetVsActual READ budgetVsActual CONSTANT)

public:
    using BudgetVsActual = QList<BudgetVsActualEntry>;

    AnalyticsSummary() = default;
    AnalyticsSummary(QList<double> monthly, double income, double expenses, BudgetVsActual budgetVsActual);

    // "monthly" is required; "income", "expenses" and "budget_vs_actual" have defaults; "weekly",
    // "current_balance", "real_balance", "total_imprevu" and "total_planned" are checked but not kept.
    // `budgetOrder` is the written order of "budget_vs_actual"'s members, which QJsonObject loses.
    // A member of "budget_vs_actual" that is not an object with the numbers "planned" and "actual" is
    // left out and logged. Throws DecodeError on the first missing or mistyped key of the reply.
    static AnalyticsSummary fromJson(const QJsonObject& json, const QStringList& budgetOrder);

    const QList<double>& monthly() const { return m_monthly; }
    double income() const { return m_income; }
    double expenses() const { return m_expenses; }
    const BudgetVsActual& budgetVsActual() const { return m_budgetVsActual; }

    bool operator==(const AnalyticsSummary&) const = default;

private:
    QList<double> m_monthly;
    double m_income = 0.0;
    double m_expenses = 0.0;
    BudgetVsActual m_budgetVsActual;
};
