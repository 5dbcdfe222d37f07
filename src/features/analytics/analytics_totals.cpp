/*
 * Holds the card's three strings and emits changed only when one of them differs.
 */
#include "analytics_totals.h"

#include "format/currency_formatter.h"

void AnalyticsTotals::show(double income, double expenses, const QString& currency, const QString& scope) {
    QString incomeText = CurrencyFormatter::format(currency, income);
    QString expensesText = CurrencyFormatter::format(currency, expenses);
    // Formatted texts are compared, not the doubles, so a difference that formatting hides emits
    // nothing.
    if (incomeText == m_incomeText && expensesText == m_expensesText && scope == m_scope)
        return;
    m_incomeText = std::move(incomeText);
    m_expensesText = std::move(expensesText);
    m_scope = scope;
    emit changed();
}
