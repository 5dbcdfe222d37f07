/*
 * Maps a transaction's direction to and from the backend's text, and to the user's label. Two
 * spellings of income are read but one is written, so "INCOME" goes back as "entree".
 */
#include "transaction_type.h"

namespace TransactionTypes {

// The comparison is case-sensitive: "Income" gives an expense.
TransactionType fromWire(const QString& text) {
    return text == QLatin1String("entree") || text == QLatin1String("INCOME") ? TransactionType::Income
                                                                              : TransactionType::Expense;
}

QString toWire(TransactionType type) {
    return type == TransactionType::Income ? QStringLiteral("entree") : QStringLiteral("sortie");
}

QString label(TransactionType type) {
    return type == TransactionType::Income ? QStringLiteral("Entrée") : QStringLiteral("Sortie");
}

} // namespace TransactionTypes
