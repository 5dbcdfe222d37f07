#pragma once

#include "budget_matcher.h"
#include "formats/statement.h"
#include "import_record.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The rows of a statement before they are imported, one per row of the file: what each is stored as,
// whether it is taken (every row but the ones already there), and the budget each expense counts
// against, chosen by the budget matcher or by the user. A choice of budget for a row becomes a rule
// for the other rows with the same distinctive word.
class ImportPreviewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the import")
    // "Aucun budget", then the user's budgets.
    Q_PROPERTY(QStringList budgetChoices READ budgetChoices NOTIFY budgetsChanged)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedChanged)
    // The net of the checked rows, in the user's currency.
    Q_PROPERTY(QString checkedTotalText READ checkedTotalText NOTIFY checkedChanged)
    Q_PROPERTY(int duplicateCount READ duplicateCount NOTIFY duplicatesChanged)
    // "Les libellés contenant « SHELL » → Carburant", one per rule, in the order they apply.
    Q_PROPERTY(QStringList ruleTexts READ ruleTexts NOTIFY rulesChanged)

public:
    enum Roles {
        DateTextRole = Qt::UserRole + 1,
        LabelRole,
        AmountTextRole,
        IncomeRole,
        KindTextRole,
        // The row's place in budgetChoices; 0 for none, and for every income.
        BudgetIndexRole,
        CheckedRole,
        DuplicateRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Starts over with `rows`, each matched against `budgets` with `rules`, every row checked.
    void reset(const QList<StatementRow>& rows, const QStringList& budgets, const QList<BudgetRule>& rules,
               const QString& currency);
    // The rows at `duplicates` are already there: marked and unchecked.
    void markDuplicates(const QList<int>& duplicates);

    // Every row as it would be stored, in the file's order.
    QList<ImportRecord> records() const;
    // The checked rows as they will be stored.
    QList<ImportRecord> checkedRecords() const;
    const QList<BudgetRule>& rules() const { return m_matcher.rules(); }

    Q_INVOKABLE void setChecked(int row, bool checked);
    // The user chose budgetChoices[choice] for the expense at `row`. A budget also becomes the rule
    // for the row's distinctive word (it then comes first), applied to every other expense holding
    // that word whose budget neither its label's name nor the user chose.
    Q_INVOKABLE void chooseBudget(int row, int choice);
    // Forgets the rule; the rows it assigned are matched again without it.
    Q_INVOKABLE void removeRule(int index);

    QStringList budgetChoices() const;
    int checkedCount() const { return m_checkedCount; }
    QString checkedTotalText() const;
    int duplicateCount() const { return m_duplicateCount; }
    QStringList ruleTexts() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void budgetsChanged();
    void checkedChanged();
    void duplicatesChanged();
    // The rules changed through the preview: for the app to remember them.
    void rulesChanged();

private:
    // Where a row's budget comes from; a choice of the user is never overridden.
    enum class Source { None, Name, Rule, User };
    struct Row {
        StatementRow statement;
        QString budget;
        Source source = Source::None;
        bool checked = true;
        bool duplicate = false;
    };

    QList<Row> m_rows;
    QStringList m_budgets;
    BudgetMatcher m_matcher;
    // The budgets alone: a label that names one counts against it whatever the rules.
    BudgetMatcher m_byName;
    QString m_currency;
    int m_checkedCount = 0;
    double m_checkedTotal = 0;
    int m_duplicateCount = 0;

    void match(Row& row) const;
    void setRules(QList<BudgetRule> rules);
    void recount();
    static ImportRecord recordOf(const Row& row);
};
