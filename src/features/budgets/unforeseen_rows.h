#pragma once

#include "records/budget.h"
#include "records/transaction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the unforeseen-and-overruns table: an overrun budget or an unforeseen expense.
class UnforeseenRow {
    Q_GADGET
    QML_VALUE_TYPE(unforeseenRow)
    QML_UNCREATABLE("Computed from the budgets and transactions")
    Q_PROPERTY(bool overrun MEMBER overrun CONSTANT)
    Q_PROPERTY(QString dateText MEMBER dateText CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(Transaction transaction MEMBER transaction CONSTANT)

public:
    // Matches a row across refetches: the budget's or the transaction's id, told apart.
    QString key;
    bool overrun = false;
    // "-" for an overrun, the transaction's day as "dd/MM" otherwise.
    QString dateText;
    // "Dépassement: " and the budget's name, or the transaction's category.
    QString description;
    // The transaction's note, shortened; empty for an overrun.
    QString note;
    QString amountText;
    // The unforeseen expense the row opens; empty for an overrun.
    Transaction transaction;

    bool operator==(const UnforeseenRow&) const = default;
};

namespace Unforeseen {
// Unforeseen expenses (marked unforeseen and of kind expense, whatever their date) and overrun
// budgets, the overruns first in budget order, then the expenses in the order given.
QList<UnforeseenRow> rowsOf(const QList<Budget>& budgets, const QList<Transaction>& transactions,
                            const QString& currency);
// The unforeseen expenses' amounts plus each overrun budget's used − limit, an overrun decided on the
// amounts as the currency writes them.
double totalOf(const QList<Budget>& budgets, const QList<Transaction>& transactions, const QString& currency);
// A note longer than 20 UTF-16 units shows its first 20 followed by "...".
QString shortNote(const QString& note);
} // namespace Unforeseen
