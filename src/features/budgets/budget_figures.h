#pragma once

#include "budget_level.h"
#include "records/budget.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "Suivi du Budget" block of one budget row or of the total row, with its amounts already
// written in the user's currency.
class BudgetLine {
    Q_GADGET
    QML_VALUE_TYPE(budgetLine)
    QML_UNCREATABLE("Computed from the budgets")
    Q_PROPERTY(BudgetLevels::BudgetLevel level MEMBER level CONSTANT)
    Q_PROPERTY(bool over MEMBER over CONSTANT)
    Q_PROPERTY(bool percentOver MEMBER percentOver CONSTANT)
    Q_PROPERTY(double barRatio MEMBER barRatio CONSTANT)
    Q_PROPERTY(QString usedText MEMBER usedText CONSTANT)
    Q_PROPERTY(QString limitText MEMBER limitText CONSTANT)
    Q_PROPERTY(QString percentText MEMBER percentText CONSTANT)
    Q_PROPERTY(QString remainingText MEMBER remainingText CONSTANT)

public:
    BudgetLevel level = BudgetLevel::Below;
    // The remaining is negative: the used amount, the badge, the bar and the remaining turn red.
    bool over = false;
    // The percentage is shown in red.
    bool percentOver = false;
    // How far the bar is filled, 0 to 1.
    double barRatio = 0.0;
    QString usedText;
    QString limitText;
    // The rounded percentage and "%", e.g. "46%"; "—" for spending against a limit of 0.
    QString percentText;
    // The remaining amount and " restant".
    QString remainingText;

    bool operator==(const BudgetLine&) const = default;
};

// The summary card: what remains of all budgets, what was used, what was planned, and the bar.
class BudgetSummary {
    Q_GADGET
    QML_VALUE_TYPE(budgetSummary)
    QML_UNCREATABLE("Computed from the budgets")
    Q_PROPERTY(QString remainingText MEMBER remainingText CONSTANT)
    Q_PROPERTY(QString usedText MEMBER usedText CONSTANT)
    Q_PROPERTY(QString limitText MEMBER limitText CONSTANT)
    Q_PROPERTY(double ratio MEMBER ratio CONSTANT)

public:
    QString remainingText;
    QString usedText;
    QString limitText;
    double ratio = 0.0;

    bool operator==(const BudgetSummary&) const = default;
};

namespace BudgetFigures {
// Used ÷ limit × 100, or 0 for a limit of 0.
double percentage(double used, double limit);
// The percentage of used in limit as the screens write it; "—" for spending against a limit of 0.
QString percentText(double used, double limit);
BudgetLine lineOf(const Budget& budget, const QString& currency);
// Over the sums of all budgets; over (and the red percentage) means total used > total limit.
BudgetLine totalOf(const QList<Budget>& budgets, const QString& currency);
BudgetSummary summaryOf(const QList<Budget>& budgets, const QString& currency);
} // namespace BudgetFigures
