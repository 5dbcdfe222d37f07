#pragma once

#include <QDate>
#include <QString>

// The words and numbers the analytics screen writes, in French.
namespace AnalyticsTexts {
// "mars 2026".
QString month(const QDate& month);
// "janv.", "févr.", "mars" …: the month's short name, as under a bar.
QString shortMonth(const QDate& month);
// "Revenus : 12 500 Ar".
QString seriesAmount(const QString& series, double amount, const QString& currency);
} // namespace AnalyticsTexts
