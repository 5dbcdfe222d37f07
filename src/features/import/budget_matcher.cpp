/*
 * Finds the budget for an expense label, first by the label as a whole, then by the remembered
 * words of the rules. Both sides of a comparison go through folded(), so accents, case and spacing
 * don't count. words() cuts the folded label for the rule test, and distinctiveWord() filters
 * those same words, so a word it picks is found again when a rule is tried on that label.
 */
#include "budget_matcher.h"

#include <QSet>

namespace {
// Words banks write around the merchant's name: kinds of operation, their abbreviations and
// connecting words. Folded.
const QSet<QString>& operationWords() {
    static const QSet<QString> words{
        QStringLiteral("achat"),       QStringLiteral("avoir"),    QStringLiteral("carte"),
        QStringLiteral("cheque"),      QStringLiteral("chq"),      QStringLiteral("commission"),
        QStringLiteral("dab"),         QStringLiteral("date"),     QStringLiteral("des"),
        QStringLiteral("echeance"),    QStringLiteral("emis"),     QStringLiteral("facture"),
        QStringLiteral("fact"),        QStringLiteral("frais"),    QStringLiteral("inst"),
        QStringLiteral("paiement"),    QStringLiteral("par"),      QStringLiteral("pour"),
        QStringLiteral("prelevement"), QStringLiteral("prlv"),     QStringLiteral("recu"),
        QStringLiteral("ref"),         QStringLiteral("remise"),   QStringLiteral("retrait"),
        QStringLiteral("sepa"),        QStringLiteral("the"),      QStringLiteral("vers"),
        QStringLiteral("vir"),         QStringLiteral("virement"), QStringLiteral("web"),
    };
    return words;
}

bool hasDigit(const QString& word) {
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QString BudgetRule::text() const {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the word stays as it
    // is.
    return QStringLiteral("Les libellés contenant « %1 » → %2").arg(word.toUpper(), budget);
}

BudgetMatcher::BudgetMatcher(const QStringList& budgets, QList<BudgetRule> rules)
    : m_rules(std::move(rules)) {
    // Names that fold alike are both kept, and budgetNamed() returns the earlier one.
    for (const QString& name : budgets)
        m_budgets.append({folded(name), name});
}

QString BudgetMatcher::budgetFor(const QString& label) const {
    if (const QString named = budgetNamed(folded(label)); !named.isEmpty())
        return named;
    const QStringList labelWords = words(label);
    for (const BudgetRule& rule : m_rules) {
        if (!labelWords.contains(rule.word))
            continue;
        // A rule whose budget is gone doesn't end the search: a later rule whose word is also in
        // the label may still apply.
        if (const QString named = budgetNamed(folded(rule.budget)); !named.isEmpty())
            return named;
    }
    return {};
}

QString BudgetMatcher::budgetNamed(const QString& foldedName) const {
    // Without this, a blank label would match a budget whose name folds to nothing.
    if (foldedName.isEmpty())
        return {};
    for (const auto& [key, name] : m_budgets)
        if (key == foldedName)
            return name;
    return {};
}

QString BudgetMatcher::folded(const QString& text) {
    // Decomposition turns "é" into "e" and a combining accent, which the loop then drops: " Café
    // Noël " becomes "cafe noel".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    return result.toCaseFolded().simplified();
}

QStringList BudgetMatcher::words(const QString& label) {
    QStringList result;
    QString word;
    for (const QChar c : folded(label)) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            // Taking the word also empties it, so a run of separators adds no empty words:
            // "CB*SHELL - 12" gives cb, shell, 12.
            result.append(std::exchange(word, {}));
        }
    }
    if (!word.isEmpty())
        result.append(word);
    return result;
}

QString BudgetMatcher::distinctiveWord(const QString& label) {
    // "RETRAIT DAB 03/11 NICE" gives nice: the first two are operation words, and 03 and 11 are
    // too short.
    for (const QString& word : words(label))
        if (word.size() >= 3 && !hasDigit(word) && !operationWords().contains(word))
            return word;
    return {};
}
