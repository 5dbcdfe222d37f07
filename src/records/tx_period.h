#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace TxPeriods {
Q_NAMESPACE
QML_NAMED_ELEMENT(TxPeriod)

// The period choices of the transactions list and the analytics screen, narrowest first: screens
// compare positions, a later value covers a wider window. Never sent to the backend.
enum class TxPeriod { ThisMonth, LastMonth, Last3Months, ThisYear, All };
Q_ENUM_NS(TxPeriod)

} // namespace TxPeriods

using TxPeriod = TxPeriods::TxPeriod;
