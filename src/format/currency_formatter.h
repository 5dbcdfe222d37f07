#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Writes an amount the French way followed by the user's currency text, e.g. "1 234 568 Ar"
// (U+202F between digit groups, U+0020 before the currency).
class CurrencyFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString format(const QString& currency, double amount);
    // 0 for the currencies that have no minor unit in use, 2 for every other text.
    static int decimalPlaces(const QString& currency);
    // The amount rounded as format() writes it (halves away from zero), so that a sign, a colour or
    // an overrun decided on it agrees with the figure shown: 0.30 − 0.10 − 0.20 is 0, not −0.00…003.
    static double rounded(const QString& currency, double amount);
};
