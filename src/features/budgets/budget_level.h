#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace BudgetLevels {
Q_NAMESPACE
QML_NAMED_ELEMENT(BudgetLevel)

// How far a budget is consumed: below its alert threshold, at it (80 % of the limit or more, not
// over), or overrun (used above the limit). The order matters: a higher level is a later stage.
enum class BudgetLevel { Below, Threshold, Over };
Q_ENUM_NS(BudgetLevel)

// A limit of 0 or less has no threshold: any use above it is an overrun.
BudgetLevel levelOf(double used, double limit);
// The same, on the amounts rounded as the currency writes them: 0.1 + 0.2 used of a limit of 0.3 is
// not an overrun.
BudgetLevel levelOf(double used, double limit, const QString& currency);

} // namespace BudgetLevels

using BudgetLevel = BudgetLevels::BudgetLevel;
