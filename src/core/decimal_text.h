#pragma once

#include <QString>
#include <optional>

// Numbers as the forms show and read them: with a decimal point, never a comma.
namespace DecimalText {

// The shortest text that reads back as the same number, always with a decimal point or an
// exponent: 1500 → "1500.0", 12.5 → "12.5", 1e21 → "1e+21", 0.0000001 → "1e-7".
QString shortest(double value);

// An optional sign, digits with an optional fraction, an optional exponent, blanks allowed around
// it; a comma, a thousands separator or a currency sign make it unreadable, and so does a number too
// large to hold.
std::optional<double> read(const QString& text);

} // namespace DecimalText
