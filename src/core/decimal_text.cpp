#include "decimal_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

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
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, end.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(scientific.substr(e + 1));
    const int count = int(digits.size());
    const int point = exponent + 1; // digits before the decimal point

    std::string text;
    if (point > 21 || point < -5) {
        text = digits.substr(0, 1);
        if (count > 1)
            text += "." + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        text += std::to_string(std::abs(exponent));
    } else if (point >= count) {
        text = digits + std::string(point - count, '0') + ".0";
    } else if (point > 0) {
        text = digits.substr(0, point) + "." + digits.substr(point);
    } else {
        text = "0." + std::string(-point, '0') + digits;
    }
    if (value < 0)
        text.insert(0, 1, '-');
    return QString::fromStdString(text);
}

std::optional<double> read(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const QString trimmed = text.trimmed();
    double value = 0.0;
    const std::string latin = trimmed.toStdString();
    const char* first = latin.data();
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, latin.data() + latin.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace DecimalText
