#pragma once

#include <QString>

// The server stores amounts below 1e15 in magnitude, so sums of many stay exact; the forms refuse
// larger ones before sending.
namespace AmountBound {

constexpr double limit = 1e15;

inline bool fits(double value) {
    return value > -limit && value < limit;
}

// "<label> trop grand (au plus 999 999 999 999 999)", the figure grouped by thousands.
QString tooLargeText(const QString& label);

} // namespace AmountBound
