/*
 * Turns an amount into French-style text and rounds amounts to the same precision. Both format()
 * and rounded() take their scale from decimalPlaces() and round the magnitude before restoring the
 * sign. That arithmetic is written twice, here and in formatNumber(), so a change to one must be
 * made in the other or figures and decisions drift apart.
 */
#include "currency_formatter.h"

#include <QStringList>
#include <cmath>

namespace {
constexpr QChar groupSeparator(u'\u202F');

QString groupThousands(const QString& digits) {
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: "1234567" gets a separator before index 1 (six left)
        // and index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(groupSeparator);
        grouped.append(digits.at(i));
    }
    return grouped;
}

QString formatNumber(double amount, int decimals) {
    if (std::isnan(amount))
        return QStringLiteral("NaN");
    if (std::isinf(amount))
        return (amount < 0 ? QStringLiteral("-") : QString()) + QChar(0x221E);

    // Round the magnitude at the last written place, halves away from zero; what rounds to zero has
    // no sign.
    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::round(std::abs(amount) * scale);
    const QString sign = amount < 0 && magnitude > 0 ? QStringLiteral("-") : QString();
    const QString scaled = QString::number(magnitude, 'f', 0);
    // Zeros on the left guarantee one integer digit: 0.05 with two decimals is "5", padded to
    // "005", then split into "0" and "05".
    const QString padded = scaled.rightJustified(decimals + 1, u'0');
    const QString integerPart = padded.left(padded.size() - decimals);
    QString result = sign + groupThousands(integerPart);
    if (decimals > 0)
        result += u',' + padded.right(decimals);
    return result;
}
} // namespace

int CurrencyFormatter::decimalPlaces(const QString& currency) {
    static const QStringList wholeUnits = {QStringLiteral("Ar"), QStringLiteral("FCFA"),
                                           QStringLiteral("¥"),  QStringLiteral("DH"),
                                           QStringLiteral("DA"), QStringLiteral("DT")};
    return wholeUnits.contains(currency) ? 0 : 2;
}

double CurrencyFormatter::rounded(const QString& currency, double amount) {
    if (!std::isfinite(amount))
        return amount;
    const double scale = std::pow(10.0, decimalPlaces(currency));
    const double magnitude = std::round(std::abs(amount) * scale) / scale;
    // A negative amount that rounds to zero returns plain 0, so a test for < 0 fails.
    return amount < 0 && magnitude > 0 ? -magnitude : magnitude;
}

QString CurrencyFormatter::format(const QString& currency, double amount) {
    return formatNumber(amount, decimalPlaces(currency)) + u' ' + currency;
}
