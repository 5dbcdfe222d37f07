/*
 * Collects labels in one pass: the set answers whether a label was seen, the list keeps the order.
 */
#include "category_choices.h"

#include <QSet>

QStringList trendCategories(const QList<TransactionModel>& transactions, const QString& chosen) {
    QStringList labels;
    QSet<QString> seen;
    for (const TransactionModel& transaction : transactions) {
        const QString& label = transaction.category();
        if (label.isEmpty() || seen.contains(label))
            continue;
        seen.insert(label);
        labels.append(label);
    }
    // Labels A and B with C chosen give A, B, C.
    if (!chosen.isEmpty() && !seen.contains(chosen))
        labels.append(chosen);
    return labels;
}
