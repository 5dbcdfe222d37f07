#include "analytics_texts.h"

#include "core/currency_formatter.h"

#include <QLocale>

namespace AnalyticsTexts {

QString month(const QDate& month) {
    static const QLocale french(QLocale::French, QLocale::France);
    return french.toString(month, QStringLiteral("MMMM yyyy"));
}

QString monthAmount(const QDate& date, double amount, const QString& currency) {
    return month(date) + QStringLiteral(" : ") + CurrencyFormatter::format(currency, amount);
}

} // namespace AnalyticsTexts
