/*
 * Feeds typed texts to a BudgetForm through its setters and properties, then compares the limit,
 * messages, period and rename notice it gives back with exact strings. Slots ending in _data fill
 * a table, and Qt Test runs the slot of the same name once per row, so the column names and types
 * must match the QFETCH lines there. Each run builds its own form, so no state passes from row to
 * row. A new form computes its total from the two factors, while one given a budget starts from
 * the stored limit.
 */
#include "features/budgets/budget_form.h"

#include <QSignalSpy>
#include <QTest>

// The budget form's rules without a window: the computed total, the validation messages, and what an
// existing budget fills in.
class TestBudgetForm : public QObject {
    Q_OBJECT

private slots:
    // The total follows the unit price and the quantity as they are typed.
    void totalIsComputedAsTheFieldsChange_data() {
        // All three columns are texts, so the format is tested along with the value: "37.5" would
        // fail where "37.50" is expected.
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("limit");
        // 2500 × 12 = 30000, a whole number, so no decimals are shown.
        QTest::newRow("whole total drops .00") << "2500"
                                               << "12"
                                               << "30000";
        // 12.5 × 3 = 37.5, padded to two decimals because it isn't whole.
        QTest::newRow("two decimals kept") << "12.5"
                                           << "3"
                                           << "37.50";
        QTest::newRow("decimal comma") << "12,5"
                                       << "3"
                                       << "37.50";
        // The blank inside "1 500" groups digits and doesn't end the number: 1500 × 2 = 3000.
        QTest::newRow("thousands blank") << "1 500"
                                         << "2"
                                         << "3000";
        // The total still gets a text here, 0 × 3 = "0"; telling the user that the field is
        // unreadable is left to validate().
        QTest::newRow("unreadable reads as 0") << "douze"
                                               << "3"
                                               << "0";
        // An empty factor counts as 0 too, so typing a single field of a new form turns the empty
        // limit into "0".
        QTest::newRow("only the quantity") << ""
                                           << "12"
                                           << "0";
        QTest::newRow("rounded to cents") << "0.333"
                                          << "1"
                                          << "0.33";
    }

    void totalIsComputedAsTheFieldsChange() {
        QFETCH(QString, unitPrice);
        QFETCH(QString, quantity);
        QFETCH(QString, limit);
        BudgetForm form;
        form.setUnitPrice(unitPrice);
        form.setQuantity(quantity);
        QCOMPARE(form.limit(), limit);
    }

    void validation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        // One message per field, in the order name, unit price, quantity, limit; an empty text
        // means the field is accepted.
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all good") << "Alimentation"
                                  << "2500"
                                  << "12" << QStringList{"", "", "", ""};
        QTest::newRow("spaces are no designation") << "   "
                                                   << "2500"
                                                   << "12" << QStringList{"Requis", "", "", ""};
        QTest::newRow("no designation") << ""
                                        << "2500"
                                        << "12" << QStringList{"Requis", "", "", ""};
        QTest::newRow("decimal comma") << "Riz"
                                       << "12,5"
                                       << "3" << QStringList{"", "", "", ""};
        // Two messages from one mistake: the unit price is unreadable, and as it counts as 0 the
        // total is 0 × 3 = 0, which is no valid amount.
        QTest::newRow("not a number") << "Riz"
                                      << "12.5 Ar"
                                      << "3" << QStringList{"", "Invalide", "", "Montant valide requis"};
        // An empty factor gets no message of its own; the total of 0 is what fails.
        QTest::newRow("only the quantity") << "Riz"
                                           << ""
                                           << "12" << QStringList{"", "", "", "Montant valide requis"};
        // The sign is judged on the total, -5 × 2 = -10, and not on the unit price.
        QTest::newRow("negative total") << "Riz"
                                        << "-5"
                                        << "2" << QStringList{"", "", "", "Montant valide requis"};
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << QStringList{"Requis", "", "", "Montant valide requis"};
        const auto tooLarge = [](const char* label) {
            return QString::fromUtf8(label) +
                   QStringLiteral(" trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        };
        // Each factor is within the bound, but 500000000000000 × 2 = 10^15 is one more than the
        // largest amount allowed.
        QTest::newRow("total the server refuses") << "Riz"
                                                  << "500000000000000"
                                                  << "2" << QStringList{"", "", "", tooLarge("Prix total")};
        // Exponent notation is read as a number, here one above the bound. The quantity of 0
        // brings the total to 0, so the limit is reported as not valid instead of too large.
        QTest::newRow("unit price the server refuses")
            << "Riz"
            << "1e15"
            << "0" << QStringList{"", tooLarge("Prix unitaire"), "", "Montant valide requis"};
        QTest::newRow("unreadable quantity")
            << "Riz"
            << "5"
            << "deux" << QStringList{"", "", "Invalide", "Montant valide requis"};
    }

    void validation() {
        QFETCH(QString, name);
        QFETCH(QString, unitPrice);
        QFETCH(QString, quantity);
        QFETCH(QStringList, messages);
        BudgetForm form;
        // Set through the property system, where a misspelt name would merely create a dynamic
        // property and leave the form's own name untouched.
        form.setProperty("name", name);
        form.setUnitPrice(unitPrice);
        form.setQuantity(quantity);
        // The joined text is empty exactly when all four messages are, which is when validate()
        // must return true.
        QCOMPARE(form.validate(), messages.join(QString()).isEmpty());
        // Read after validate() and in the column's order. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE((QStringList{form.nameMessage(), form.unitPriceMessage(), form.quantityMessage(),
                              form.limitMessage()}),
                 messages);
    }

    // An existing budget fills the fields in shortest form; the total is not recomputed on opening,
    // nor when a field changes to a product the stored limit already shows.
    void anExistingBudgetFillsTheFields() {
        BudgetForm form;
        QSignalSpy fields(&form, &BudgetForm::fieldsChanged);
        // Of these arguments, 30000 comes back as the limit, 2500 as the unit price and 12 as the
        // quantity.
        form.setBudget(
            QVariant::fromValue(Budget("12", "Alimentation", 30000, 4000, "kg", 2500, 12, "Mois")));
        QVERIFY(form.editing());
        QCOMPARE(form.property("name").toString(), QStringLiteral("Alimentation"));
        QCOMPARE(form.property("unit").toString(), QStringLiteral("kg"));
        // Stored numbers are written with ".0", unlike computed totals, which drop the decimals of
        // a whole number. That difference shows below whether the limit was recomputed.
        QCOMPARE(form.unitPrice(), QStringLiteral("2500.0"));
        QCOMPARE(form.quantity(), QStringLiteral("12.0"));
        QCOMPARE(form.limit(), QStringLiteral("30000.0"));
        QCOMPARE(form.periodIndex(), 2);

        // 2500 × 12 = 30000 equals the stored limit, so its text stays "30000.0" and doesn't turn
        // into "30000".
        form.setUnitPrice(QStringLiteral("2500"));
        QCOMPARE(form.limit(), QStringLiteral("30000.0"));
        // 2000 × 12 = 24000 differs from the limit, so it is replaced, now in the computed format.
        form.setUnitPrice(QStringLiteral("2000"));
        QCOMPARE(form.limit(), QStringLiteral("24000"));
        QVERIFY(fields.count() > 0);
    }

    // A budget stored with a limit alone keeps it until the user typed both factors.
    void aBudgetWithoutFactorsKeepsItsLimit_data() {
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("limit");
        // 1 × 0 = 0 must not overwrite the stored 50000, whereas on a new form a missing factor
        // gives "0".
        QTest::newRow("a unit price typed") << "1"
                                            << "0.0"
                                            << "50000.0";
        QTest::newRow("a quantity typed") << "0.0"
                                          << "4"
                                          << "50000.0";
        QTest::newRow("both emptied") << ""
                                      << ""
                                      << "50000.0";
        // With both factors above zero the product takes over: 2500 × 4 = 10000.
        QTest::newRow("both typed") << "2500"
                                    << "4"
                                    << "10000";
    }

    void aBudgetWithoutFactorsKeepsItsLimit() {
        QFETCH(QString, unitPrice);
        QFETCH(QString, quantity);
        QFETCH(QString, limit);
        BudgetForm form;
        // Zero for both the unit price and the quantity is what makes this a budget with a limit
        // alone.
        form.setBudget(QVariant::fromValue(Budget("3", "Loyer", 50000, 0, {}, 0, 0, {})));
        QCOMPARE(form.limit(), QStringLiteral("50000.0"));
        form.setUnitPrice(unitPrice);
        form.setQuantity(quantity);
        QCOMPARE(form.limit(), limit);
        // Missing factors don't block saving: the limit, kept or computed, is a valid amount in
        // every row.
        QVERIFY(form.validate());
    }

    // The notice stays empty on a new form and while the name is unchanged. Names are compared
    // without the blanks around them, so " Carburant " is no renaming, and "Essence " is quoted
    // trimmed.
    void renamingABudgetSaysItsTransactionsFollow() {
        BudgetForm form;
        QCOMPARE(form.renameNotice(), QString());
        form.setBudget(QVariant::fromValue(Budget("3", "Carburant", 50000, 0, {}, 0, 0, {})));
        QCOMPARE(form.renameNotice(), QString());
        form.setProperty("name", QStringLiteral(" Carburant "));
        QCOMPARE(form.renameNotice(), QString());
        form.setProperty("name", QStringLiteral("Essence "));
        QCOMPARE(
            form.renameNotice(),
            QStringLiteral("Les transactions « Carburant » de ce budget seront renommées en « Essence »."));
    }

    void periods_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("index");
        QTest::newRow("one of the four") << "Semaine"
                                         << "Semaine" << 1;
        // An empty stored period falls back to the third choice, index 2.
        QTest::newRow("none stored: Mois") << ""
                                           << "Mois" << 2;
        // Shown as no choice and kept as it is, to be sent back unchanged.
        QTest::newRow("another text") << "Trimestre"
                                      << "Trimestre" << -1;
    }

    void periods() {
        QFETCH(QString, stored);
        QFETCH(QString, period);
        QFETCH(int, index);
        BudgetForm form;
        // The factors agree with the limit, 1 × 10 = 10, so the period is all that varies between
        // rows.
        form.setBudget(QVariant::fromValue(Budget("1", "Riz", 10, 0, {}, 1, 10, stored)));
        QCOMPARE(form.period(), period);
        QCOMPARE(form.periodIndex(), index);
        // The order of the choices gives the indexes their meaning: 1 is Semaine and 2 is Mois.
        QCOMPARE(BudgetForm::periodChoices(), (QStringList{"Jours", "Semaine", "Mois", "Année"}));
    }

    // The limit is empty and not "0" until a factor is set.
    void aNewBudgetStartsEmptyOnMonths() {
        BudgetForm form;
        QVERIFY(!form.editing());
        QCOMPARE(form.period(), QStringLiteral("Mois"));
        QCOMPARE(form.limit(), QString());
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBudgetForm)
#include "tst_budget_form.moc"
