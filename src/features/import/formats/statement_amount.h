#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>
#include <optional>

// Reads an amount as banks write it: an optional sign ("+", "-" or "−"), digits grouped by
// thousands separators (spaces, no-break spaces, apostrophes, or whichever of "." and "," is not the
// decimal separator), `decimal` before the decimals, and a currency sign (€, $, £) at either end.
// Nothing when the text is not such an amount.
std::optional<double> parseStatementAmount(QStringView text, QChar decimal);

// The decimal separator ("." or ",") of a column of amounts: the later of the two in an amount that
// holds both, the other one when a separator occurs twice in an amount ("1.234.567"), else the one
// that occurs alone, preferring one not followed by exactly three digits ("1,234" and "12.50" use
// "."); when every amount is like "12.345", it is the decimal separator, as in a currency of three
// decimals. Nothing when no amount holds a separator.
std::optional<QChar> detectDecimalSeparator(const QStringList& amounts);
