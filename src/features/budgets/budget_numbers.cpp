/*
 * Converts between doubles and the text of the budget form. For parsing, a pattern decides what
 * counts as a number before Qt converts it. The two writers serve different ends: one keeps the
 * exact value, the other rounds to two decimals.
 */
#include "budget_numbers.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <cmath>

namespace BudgetNumbers {

std::optional<double> read(const QString& text) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Out of range ("1e999") reads as infinity, as the notation's own readers do.
    if (!ok && !std::isinf(value))
        return std::nullopt;
    return value;
}

QString shortest(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const double magnitude = std::fabs(value);
    const bool exponent = magnitude >= 1e21 || (magnitude != 0.0 && magnitude < 1e-6);
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    Q_ASSERT(error == std::errc());
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (exponent) {
        // "1.5e-07" becomes "1.5e-7": the exponent without leading zeros.
        static const QRegularExpression padded(QStringLiteral("e([+-])0+(\\d)"));
        // "1e+21" has no zero after the sign and stays as it is.
        text.replace(padded, QStringLiteral("e\\1\\2"));
    } else if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QString total(double value) {
    // Rounding comes before the ".00" test, so 29999.999 becomes "30000.00" and then "30000".
    QString text = QString::number(value, 'f', 2);
    if (text.endsWith(QStringLiteral(".00")))
        text.chop(3);
    return text;
}

} // namespace BudgetNumbers
