#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace TransactionTypes {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransactionType)

// The direction of a transaction: income adds to the balance, expense subtracts.
enum class TransactionType { Income, Expense };
Q_ENUM_NS(TransactionType)

// "entree" and "INCOME" are income; every other value, or none, is expense.
TransactionType fromWire(const QString& text);
// "entree" or "sortie".
QString toWire(TransactionType type);
// What the user reads: "Entrée" or "Sortie".
QString label(TransactionType type);

} // namespace TransactionTypes

using TransactionType = TransactionTypes::TransactionType;
