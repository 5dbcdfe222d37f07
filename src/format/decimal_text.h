#pragma once

#include <QString>
#include <optional>

// Numbers as the forms show and read them. They are written with a decimal point; they are read the
// way a French user types them too.
namespace DecimalText {

// The shortest text that reads back as the same number, always with a decimal point or an
// exponent: 1500 → "1500.0", 12.5 → "12.5", 1e21 → "1e+21", 0.0000001 → "1e-7".
QString shortest(double value);

// An optional sign, digits with an optional fraction after a point or a comma ("12.5", "12,5"), an
// optional exponent, blanks allowed around it. The digits before the fraction may be grouped by three
// with a blank, a no-break or a narrow no-break space ("1 500,50"). Anything else makes it
// unreadable: a currency sign, a second separator, a number too large to hold ("1e999").
std::optional<double> read(const QString& text);

} // namespace DecimalText
