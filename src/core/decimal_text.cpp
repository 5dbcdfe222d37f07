/*
 * Converts doubles to text and back, independent of the locale. Writing takes the shortest
 * scientific digits from std::to_chars and places the decimal point by hand; reading checks the
 * whole text against a pattern before std::from_chars converts it. Text that does not qualify
 * gives std::nullopt, not an exception.
 */
#include "decimal_text.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace DecimalText {

QString shortest(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Zero is answered here so that its sign survives: the sign further down comes from value < 0,
    // which is false for -0.0.
    if (value == 0.0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest round-trip digits, then placed the way JavaScript and Dart place them: plain
    // notation from 1e-6 up to below 1e21, exponent notation outside.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const QString scientific = QString::fromLatin1(buffer, end.ptr - buffer);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    const int count = int(digits.size());
    // 1500 arrives as "1.5e+03": digits "15", exponent 3, so point is 4 and two zeros are padded
    // before ".0".
    const int point = exponent + 1; // digits before the decimal point

    QString text = value < 0 ? QStringLiteral("-") : QString();
    if (point > 21 || point < -5) {
        text += digits.left(1);
        if (count > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
                QString::number(std::abs(exponent));
    } else if (point >= count) {
        text += digits + QString(point - count, QLatin1Char('0')) + QStringLiteral(".0");
    } else if (point > 0) {
        text += digits.left(point) + QLatin1Char('.') + digits.mid(point);
    } else {
        // For 0.00012 the digits are "12" and point is -3, which puts three zeros between "0." and
        // the digits.
        text += QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    }
    return text;
}

std::optional<double> read(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    // std::from_chars stops at the first character it cannot use, so without this check "12,5"
    // would be read as 12.
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const QString trimmed = text.trimmed();
    double value = 0.0;
    const std::string latin = trimmed.toStdString();
    const char* first = latin.data();
    // The pattern allows a leading plus, but std::from_chars does not.
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, latin.data() + latin.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace DecimalText
