/*
 * Converts between doubles and form text without regard to the locale. shortest() takes round-trip
 * digits from std::to_chars and places the decimal point itself. read() checks the text against
 * one pattern, strips grouping blanks, turns a comma into a point and hands the rest to
 * std::from_chars.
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
    if (value == 0.0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest round-trip digits, then placed the way JavaScript and Dart place them: plain
    // notation from 1e-6 up to below 1e21, exponent notation outside.
    char buffer[32];
    // Scientific form gives digits and exponent separately: 1500 arrives as "1.5e+03", so digits
    // is "15", exponent 3 and point 4.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const QString scientific = QString::fromLatin1(buffer, end.ptr - buffer);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    const int count = int(digits.size());
    const int point = exponent + 1; // digits before the decimal point

    QString text = value < 0 ? QStringLiteral("-") : QString();
    // 1e21 has point 22 and takes an exponent; 1e-6 has point -5 and stays plain, while 1e-7 has
    // -6.
    if (point > 21 || point < -5) {
        text += digits.left(1);
        if (count > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
                QString::number(std::abs(exponent));
    } else if (point >= count) {
        // 1500 has two digits and point 4, so two zeros fill the gap before ".0".
        text += digits + QString(point - count, QLatin1Char('0')) + QStringLiteral(".0");
    } else if (point > 0) {
        text += digits.left(point) + QLatin1Char('.') + digits.mid(point);
    } else {
        // 0.05 has point -1: one zero goes between "0." and the digit 5.
        text += QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    }
    return text;
}

std::optional<double> read(const QString& text) {
    // Once a blank appears, each group after it needs exactly three digits, so "1 50" does not
    // match.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d{1,3}(?:[ \x{00A0}\x{202F}]\d{3})+|\d+)?([.,]\d*)?([eE][+-]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = number.match(trimmed);
    // At least one digit before or after the separator: "." and "-" alone are no number.
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) < 2))
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(QRegularExpression(QStringLiteral("[ \\x{00A0}\\x{202F}]")));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::string latin = plain.toStdString();
    const char* first = latin.data();
    // std::from_chars accepts a leading minus but no plus.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, latin.data() + latin.size(), value);
    if (result.ec != std::errc() || result.ptr != latin.data() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace DecimalText
