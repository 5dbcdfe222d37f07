#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The analytics screen's totals card: the income and expenses of the chosen period and category, and
// the line under them that says which those are.
class AnalyticsTotals : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the analytics screen's view model")
    Q_PROPERTY(QString incomeText READ incomeText NOTIFY changed)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY changed)
    Q_PROPERTY(QString scope READ scope NOTIFY changed)

public:
    using QObject::QObject;

    const QString& incomeText() const { return m_incomeText; }
    const QString& expensesText() const { return m_expensesText; }
    const QString& scope() const { return m_scope; }

    // The sums as the currency writes them, and what they cover.
    void show(double income, double expenses, const QString& currency, const QString& scope);

signals:
    void changed();

private:
    QString m_incomeText;
    QString m_expensesText;
    QString m_scope;
};
