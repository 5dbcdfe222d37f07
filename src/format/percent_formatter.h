#pragma once

#include <QString>

// Every percentage the screens write: rounded to a whole number, an exact half going away from zero,
// then "%" with no space: 12.5 gives "13%".
namespace PercentFormatter {
QString format(double percent);
} // namespace PercentFormatter
