/*
 * Builds the list of overrun budgets and unforeseen expenses, and its sum. Both functions pick
 * their entries with the same two tests, so the total covers exactly the rows listed; a change to
 * what counts belongs in those tests, not in either loop.
 */
#include "unforeseen_rows.h"

#include "budget_level.h"
#include "format/currency_formatter.h"

namespace Unforeseen {

namespace {
// Decided on the amounts as the currency writes them: no "Dépassement: … 0,00" row.
bool isOverrun(const Budget& budget, const QString& currency) {
    // Use equal to the limit is not an overrun; a use of 5 against a limit of 0 is.
    return BudgetLevels::levelOf(budget.used(), budget.limit(), currency) == BudgetLevel::Over;
}

bool isUnforeseenExpense(const Transaction& transaction) {
    return transaction.isImprevu() && transaction.type() == TransactionType::Expense;
}
} // namespace

QList<UnforeseenRow> rowsOf(const QList<Budget>& budgets, const QList<Transaction>& transactions,
                            const QString& currency) {
    QList<UnforeseenRow> rows;
    for (const Budget& budget : budgets) {
        if (!isOverrun(budget, currency))
            continue;
        UnforeseenRow row;
        // The prefix keeps a budget and a transaction with the same id apart: "budget:7" and
        // "transaction:7".
        row.key = QStringLiteral("budget:") + budget.id();
        row.overrun = true;
        row.dateText = QStringLiteral("-");
        row.description = QStringLiteral("Dépassement: ") + budget.name();
        row.amountText = CurrencyFormatter::format(currency, budget.used() - budget.limit());
        rows.append(row);
    }
    for (const Transaction& transaction : transactions) {
        if (!isUnforeseenExpense(transaction))
            continue;
        UnforeseenRow row;
        row.key = QStringLiteral("transaction:") + transaction.id();
        row.dateText = transaction.date().toString(QStringLiteral("dd/MM"));
        row.description = transaction.category();
        row.note = shortNote(transaction.note());
        row.amountText = CurrencyFormatter::format(currency, transaction.amount());
        // Only expense rows carry a transaction; overrun rows leave the field at its default.
        row.transaction = transaction;
        rows.append(row);
    }
    return rows;
}

double totalOf(const QList<Budget>& budgets, const QList<Transaction>& transactions,
               const QString& currency) {
    // Adds the raw amounts and leaves rounding to the caller's formatting.
    double total = 0.0;
    for (const Transaction& transaction : transactions) {
        if (isUnforeseenExpense(transaction))
            total += transaction.amount();
    }
    for (const Budget& budget : budgets) {
        if (isOverrun(budget, currency))
            total += budget.used() - budget.limit();
    }
    return total;
}

QString shortNote(const QString& note) {
    constexpr qsizetype shown = 20;
    // A note of 20 characters is kept whole; one of 21 loses its last and gains the dots.
    if (note.size() <= shown)
        return note;
    return note.left(shown) + QStringLiteral("...");
}

} // namespace Unforeseen
