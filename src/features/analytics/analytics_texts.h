#pragma once

#include <QDate>
#include <QString>

// The words and numbers the analytics screen writes, in French.
namespace AnalyticsTexts {
// "mars 2026".
QString month(const QDate& month);
// A share from 0 to 1 as a whole percentage, an exact half going up: 0.125 gives "13 %" (U+202F
// before the sign, as French writes it).
QString percent(double share);
// "mars 2026 : 12 500 Ar".
QString monthAmount(const QDate& month, double amount, const QString& currency);
} // namespace AnalyticsTexts
