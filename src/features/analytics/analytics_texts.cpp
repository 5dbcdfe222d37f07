/*
 * Writes month names in a fixed French locale, whatever the system's language, and joins series
 * names to amounts from CurrencyFormatter.
 */
#include "analytics_texts.h"

#include "format/currency_formatter.h"

#include <QLocale>

namespace {
const QLocale& french() {
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}
} // namespace

namespace AnalyticsTexts {

QString month(const QDate& month) {
    return french().toString(month, QStringLiteral("MMMM yyyy"));
}

QString shortMonth(const QDate& month) {
    // The year is dropped, so January of two different years reads the same.
    return french().monthName(month.month(), QLocale::ShortFormat);
}

QString seriesAmount(const QString& series, double amount, const QString& currency) {
    return series + QStringLiteral(" : ") + CurrencyFormatter::format(currency, amount);
}

} // namespace AnalyticsTexts
