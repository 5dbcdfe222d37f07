#pragma once

#include <QString>
#include <optional>

// How the budget form reads and writes its numbers.
namespace BudgetNumbers {
// The usual decimal notation of programming languages: optional sign, digits with an optional
// decimal point and fraction, optional exponent, white space around ignored. A decimal comma, a
// thousands separator or a currency sign make the text unreadable.
std::optional<double> read(const QString& text);
// The shortest decimal text that reads back to the same value; a whole value keeps ".0" (2500 gives
// "2500.0"); from 1e21 up and below 1e-6 in magnitude in exponent form ("1e+21", "1.5e-7").
QString shortest(double value);
// The computed total as the form shows it: two decimals, a final ".00" dropped (30000, 37.50, 0).
QString total(double value);
} // namespace BudgetNumbers
