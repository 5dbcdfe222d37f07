#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "Les libellés contenant « SHELL » → Carburant": an expense whose label holds `word` as a whole word
// (without regard to accents or case) counts against the budget named `budget`.
struct BudgetRule {
    // Folded: lower case, without accents.
    QString word;
    QString budget;

    bool operator==(const BudgetRule&) const = default;
    // How the preview lists it.
    QString text() const;
};

// Chooses the budget an imported expense counts against: the budget whose name is the label itself
// (without regard to accents, case or repeated blanks), else the first rule whose word the label holds
// and whose budget still exists, else none.
class BudgetMatcher {
public:
    BudgetMatcher() = default;
    BudgetMatcher(const QStringList& budgets, QList<BudgetRule> rules);

    // The budget's name as the budget writes it; empty when none applies.
    QString budgetFor(const QString& label) const;

    const QList<BudgetRule>& rules() const { return m_rules; }

    // `text` lower case, without accents, its blanks collapsed.
    static QString folded(const QString& text);
    // The words of `label`, folded.
    static QStringList words(const QString& label);
    // The word a rule remembers for `label`: its first word of three letters or more, without digits,
    // that is not one of the words banks write before the merchant ("CB", "PRLV", "CARTE",
    // "VIREMENT", "SEPA", …). Bank labels put the operation first and the merchant after it, so
    // this is the merchant's name in "CB SHELL 12/11 LYON" (shell) and "PRLV SEPA EDF 0042" (edf).
    // Empty when the label has no such word.
    static QString distinctiveWord(const QString& label);

private:
    // Folded name → the name as written.
    QList<std::pair<QString, QString>> m_budgets;
    QList<BudgetRule> m_rules;

    QString budgetNamed(const QString& foldedName) const;
};
