/*
 * Checks how statement rows find a budget and what the import preview makes of them. BudgetMatcher
 * compares a label with the budget names first, then with the rules in order, and can also extract
 * the word a new rule is made from. ImportPreviewModel is filled by reset() with rows, budgets,
 * remembered rules and a currency; later checks, budget choices and rule removals update what its
 * roles, totals and records return. Rows are addressed by their position in the list given to
 * reset(), and budgets by their position among the model's choices.
 */
#include "features/import/budget_matcher.h"
#include "features/import/import_preview_model.h"
#include "format/currency_formatter.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// A negative amount is an expense, a positive one an income. The import id derives from the label
// alone, so two rows with the same label share an id.
StatementRow row(const QString& label, double amount, const QString& memo = {}) {
    StatementRow row;
    row.date = QDate(2026, 11, 3);
    row.label = label;
    row.memo = memo;
    row.amount = amount;
    row.importId = QStringLiteral("id:") + label;
    return row;
}

// The order matters to chooseBudget(), whose indexes run one ahead of this list: 1 is Carburant, 2
// Épicerie, 3 Loyer.
const QStringList budgets{QStringLiteral("Carburant"), QStringLiteral("Épicerie"), QStringLiteral("Loyer")};

// Goes from the row's index role to the text of that choice. An index out of range gives an empty
// string, which fails the comparison instead of stopping the run.
QString budgetShown(const ImportPreviewModel& model, int row) {
    return model.budgetChoices().value(
        model.data(model.index(row), ImportPreviewModel::BudgetIndexRole).toInt());
}
} // namespace

class TestImportPreview : public QObject {
    Q_OBJECT

private slots:
    void budgetForALabel_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<BudgetRule>>("rules");
        QTest::addColumn<QString>("budget");

        const QList<BudgetRule> none;
        const QList<BudgetRule> shell{{QStringLiteral("shell"), QStringLiteral("Carburant")}};
        QTest::newRow("the budget's own name") << "Loyer" << none << "Loyer";
        QTest::newRow("without accents or case") << "  EPICERIE " << none << "Épicerie";
        // Budget names must equal the whole label once spaces, case and accents are set aside;
        // only rules look for a word inside it.
        QTest::newRow("a name inside a longer label is no match") << "Loyer novembre" << none << "";
        QTest::newRow("a rule's word") << "CB SHELL 12/11 LYON" << shell << "Carburant";
        QTest::newRow("a rule's word in other case and accents") << "cb Shéll" << shell << "Carburant";
        QTest::newRow("only a whole word") << "CB SHELLFISH BAR" << shell << "";
        // The rule alone would give Carburant, so the result shows that names are tried first.
        QTest::newRow("the name before a rule")
            << "Loyer" << QList<BudgetRule>{{QStringLiteral("loyer"), QStringLiteral("Carburant")}}
            << "Loyer";
        // The order of the rules decides, not that of the words: SHELL stands first in the label,
        // but the epicerie rule is first in the list.
        QTest::newRow("the first rule that applies")
            << "SHELL EPICERIE"
            << QList<BudgetRule>{{QStringLiteral("epicerie"), QStringLiteral("Épicerie")},
                                 {QStringLiteral("shell"), QStringLiteral("Carburant")}}
            << "Épicerie";
        // The word matches, but Voyages is not among the budgets, so the rule yields nothing.
        QTest::newRow("a rule to a budget gone")
            << "CB TOTAL" << QList<BudgetRule>{{QStringLiteral("total"), QStringLiteral("Voyages")}} << "";
        QTest::newRow("nothing") << "VIR SALAIRE" << shell << "";
    }

    void budgetForALabel() {
        QFETCH(QString, label);
        QFETCH(QList<BudgetRule>, rules);
        // QTEST compares the result with the current row's value in the named column.
        QTEST(BudgetMatcher(budgets, rules).budgetFor(label), "budget");
    }

    void distinctiveWordOfALabel_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("word");

        // Both shell and lyon would qualify; the first one left after the payment code is taken.
        QTest::newRow("after the card code") << "CB SHELL 12/11 LYON"
                                             << "shell";
        // SEPA is longer than EDF and still passed over, so payment words are skipped for what
        // they are, not for their length.
        QTest::newRow("after the debit's words") << "PRLV SEPA EDF 0042"
                                                 << "edf";
        QTest::newRow("accents and case folded") << "Carte 1234 Boulangérie Paul"
                                                 << "boulangerie";
        // DE is too short with two letters, whereas EDF above is accepted with three.
        QTest::newRow("numbers and short words skipped") << "VIR 12 DE SALAIRE"
                                                         << "salaire";
        // Punctuation separates words as spaces do: the label splits into cb, amazon, fr and 4411.
        QTest::newRow("glued to a number") << "CB*AMAZON.FR 4411"
                                           << "amazon";
        QTest::newRow("none") << "CB 12/11 AB"
                              << "";
    }

    void distinctiveWordOfALabel() {
        QFETCH(QString, label);
        QTEST(BudgetMatcher::distinctiveWord(label), "word");
    }

    void ruleText() {
        // The rule keeps its word in lower case and shows it in capitals.
        QCOMPARE((BudgetRule{QStringLiteral("shell"), QStringLiteral("Carburant")}).text(),
                 QStringLiteral("Les libellés contenant « SHELL » → Carburant"));
    }

    // Every row is checked at first; the count and the net follow the checks, and the duplicates
    // found come unchecked and marked.
    void checkedCountAndTotal() {
        ImportPreviewModel model;
        model.reset({row(QStringLiteral("SALAIRE"), 2000), row(QStringLiteral("CB SHELL"), -45.5),
                     row(QStringLiteral("Loyer"), -700), row(QStringLiteral("CB SHELL"), -30)},
                    budgets, {}, QStringLiteral("€"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.checkedCount(), 4);
        // 2000 - 45.5 - 700 - 30 = 1224.5.
        QCOMPARE(model.checkedTotalText(), CurrencyFormatter::format(QStringLiteral("€"), 1224.5));

        QSignalSpy checked(&model, &ImportPreviewModel::checkedChanged);
        // Takes row positions, not import ids. Unchecking both CB SHELL rows leaves 2000 - 700 =
        // 1300.
        model.markDuplicates({1, 3});
        QCOMPARE(model.duplicateCount(), 2);
        QCOMPARE(model.checkedCount(), 2);
        QCOMPARE(model.checkedTotalText(), CurrencyFormatter::format(QStringLiteral("€"), 1300));
        QVERIFY(model.data(model.index(1), ImportPreviewModel::DuplicateRole).toBool());
        QVERIFY(!model.data(model.index(1), ImportPreviewModel::CheckedRole).toBool());
        QVERIFY(!model.data(model.index(2), ImportPreviewModel::DuplicateRole).toBool());

        // The user may still take a row found already there.
        model.setChecked(3, true);
        model.setChecked(0, false);
        QCOMPARE(model.checkedCount(), 2);
        // Rows 2 and 3 are now the checked ones: -700 - 30 = -730.
        QCOMPARE(model.checkedTotalText(), CurrencyFormatter::format(QStringLiteral("€"), -730));
        // One signal for markDuplicates(), though it unchecked two rows, and one for each
        // setChecked().
        QCOMPARE(checked.count(), 3);
        QCOMPARE(model.checkedRecords().size(), 2);
        // Records follow row order, so Loyer at row 2 comes before the CB SHELL of row 3.
        QCOMPARE(model.checkedRecords()[0].designation, QStringLiteral("Loyer"));
        QCOMPARE(model.checkedRecords()[1].importId, QStringLiteral("id:CB SHELL"));
    }

    // A row's budget becomes the rule of its distinctive word for the other expenses, but never over
    // a budget the label names or the user chose; an income counts in no budget.
    void choosingABudgetAppliesItsRule() {
        ImportPreviewModel model;
        model.reset({row(QStringLiteral("CB SHELL 12/11"), -45), row(QStringLiteral("CB SHELL 14/11"), -30),
                     row(QStringLiteral("Carburant"), -10), row(QStringLiteral("CB SHELL 20/11"), -20),
                     row(QStringLiteral("REMB SHELL"), 15), row(QStringLiteral("CB TOTAL"), -50)},
                    budgets, {}, QStringLiteral("€"));
        QSignalSpy rules(&model, &ImportPreviewModel::rulesChanged);
        QCOMPARE(budgetShown(model, 2), QStringLiteral("Carburant"));
        // Rows 3 and 0 share the word shell, so the next choice replaces the rule this one made:
        // two signals, one rule left. Row 3 must keep Épicerie all the same.
        model.chooseBudget(3, 2); // Épicerie, by hand
        model.chooseBudget(0, 1); // Carburant
        QCOMPARE(rules.count(), 2);
        QCOMPARE(model.ruleTexts(),
                 QStringList{QStringLiteral("Les libellés contenant « SHELL » → Carburant")});
        QCOMPARE(budgetShown(model, 0), QStringLiteral("Carburant"));
        QCOMPARE(budgetShown(model, 1), QStringLiteral("Carburant"));
        QCOMPARE(budgetShown(model, 3), QStringLiteral("Épicerie"));
        QCOMPARE(budgetShown(model, 4), QStringLiteral("Aucun budget"));
        QCOMPARE(budgetShown(model, 5), QStringLiteral("Aucun budget"));
        // Row 4 is an income, so choosing a budget for it has no effect, even with shell in its
        // label.
        model.chooseBudget(4, 1);
        QCOMPARE(budgetShown(model, 4), QStringLiteral("Aucun budget"));

        // What each row is stored as: a matched expense under its budget with the bank's label kept,
        // the others under the bank's label.
        const QList<ImportRecord> records = model.records();
        // Unlike checkedRecords(), records() is indexed by the model's rows. Row 1 got its budget
        // from the rule, and its amount of -30 is stored as 30 with the sign moved into the type.
        QCOMPARE(records[1].designation, QStringLiteral("Carburant"));
        QCOMPARE(records[1].observation, QStringLiteral("CB SHELL 14/11"));
        QCOMPARE(records[1].bankLabel, QStringLiteral("CB SHELL 14/11"));
        QCOMPARE(records[1].amount, 30.0);
        QCOMPARE(records[1].type, TransactionType::Expense);
        QCOMPARE(records[4].designation, QStringLiteral("REMB SHELL"));
        QCOMPARE(records[4].type, TransactionType::Income);
        QCOMPARE(records[5].designation, QStringLiteral("CB TOTAL"));

        // Forgetting the rule gives its rows back, not the ones chosen by hand.
        model.removeRule(0);
        // Row 0 made the rule but was itself chosen by hand, so it keeps Carburant; row 1 had its
        // budget from the rule alone and loses it.
        QVERIFY(model.ruleTexts().isEmpty());
        QCOMPARE(budgetShown(model, 0), QStringLiteral("Carburant"));
        QCOMPARE(budgetShown(model, 1), QStringLiteral("Aucun budget"));
        QCOMPARE(budgetShown(model, 3), QStringLiteral("Épicerie"));
    }

    // A rule remembered from an earlier import applies from the start; a newer choice for the same
    // word replaces it and comes first.
    void rememberedRulesApplyAndAreReplaced() {
        ImportPreviewModel model;
        model.reset({row(QStringLiteral("CB SHELL"), -45), row(QStringLiteral("CB SHELL"), -5),
                     row(QStringLiteral("CB LIDL"), -60, QStringLiteral("courses"))},
                    budgets,
                    {{QStringLiteral("lidl"), QStringLiteral("Épicerie")},
                     {QStringLiteral("shell"), QStringLiteral("Carburant")}},
                    QStringLiteral("€"));
        QCOMPARE(budgetShown(model, 0), QStringLiteral("Carburant"));
        QCOMPARE(budgetShown(model, 2), QStringLiteral("Épicerie"));
        // The memo is appended to the bank's label after a dash; a row without a memo stores the
        // label alone.
        QCOMPARE(model.records()[2].observation, QStringLiteral("CB LIDL — courses"));
        // Choice 3 is Loyer. Row 1 was never chosen by hand, so it follows the replaced rule.
        model.chooseBudget(0, 3);
        // The shell rule moves from second place to first, and its old Carburant entry is gone.
        // The place counts, since the first rule that applies wins.
        QCOMPARE(model.rules(), (QList<BudgetRule>{{QStringLiteral("shell"), QStringLiteral("Loyer")},
                                                   {QStringLiteral("lidl"), QStringLiteral("Épicerie")}}));
        QCOMPARE(budgetShown(model, 1), QStringLiteral("Loyer"));
    }
};

// The model needs no window, so a run without a GUI application is enough.
QTEST_GUILESS_MAIN(TestImportPreview)
#include "tst_import_preview.moc"
