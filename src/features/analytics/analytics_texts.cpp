#include "analytics_texts.h"

#include "core/currency_formatter.h"

#include <QLocale>
#include <cmath>

namespace AnalyticsTexts {

QString month(const QDate& month) {
    static const QLocale french(QLocale::French, QLocale::France);
    return french.toString(month, QStringLiteral("MMMM yyyy"));
}

QString percent(double share) {
    // Rounded to a millionth of a percent first, so that a half written as 14.499999… (29 / 200 in
    // binary) still goes up.
    const double value = std::round(share * 100.0 * 1e6) / 1e6;
    return QString::number(std::floor(value + 0.5), 'f', 0) + QChar(0x202F) + u'%';
}

QString monthAmount(const QDate& date, double amount, const QString& currency) {
    return month(date) + QStringLiteral(" : ") + CurrencyFormatter::format(currency, amount);
}

} // namespace AnalyticsTexts
