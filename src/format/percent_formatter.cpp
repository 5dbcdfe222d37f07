#include "percent_formatter.h"

#include <cmath>

namespace PercentFormatter {

QString format(double percent) {
    // Rounded to a millionth first, so that a half that arrives as 14.4999… (29 / 200 × 100 in
    // binary) still goes up.
    const double value = std::round(percent * 1e6) / 1e6;
    return QString::number(std::round(value), 'f', 0) + QLatin1Char('%');
}

} // namespace PercentFormatter
