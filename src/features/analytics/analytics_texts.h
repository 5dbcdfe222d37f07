#pragma once

#include <QDate>
#include <QString>

// The words and numbers the analytics screen writes, in French.
namespace AnalyticsTexts {
// "mars 2026".
QString month(const QDate& month);
// "mars 2026 : 12 500 Ar".
QString monthAmount(const QDate& month, double amount, const QString& currency);
} // namespace AnalyticsTexts
