#include "features/budgets/budget_form.h"
#include "features/budgets/budget_numbers.h"

#include <QSignalSpy>
#include <QTest>

// The budget form's rules without a window: how it reads and writes numbers, the computed total, the
// validation messages, and what an existing budget fills in.
class TestBudgetForm : public QObject {
    Q_OBJECT

private slots:
    void readingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "2500" << true << 2500.0;
        QTest::newRow("decimal point") << "12.5" << true << 12.5;
        QTest::newRow("white space around") << "  12.5\t" << true << 12.5;
        QTest::newRow("sign and exponent") << "-1.5e3" << true << -1500.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
        QTest::newRow("thousands separator") << "1 500" << false << 0.0;
        QTest::newRow("narrow thousands separator") << QString::fromUtf8("1\u202F500") << false << 0.0;
        QTest::newRow("currency sign") << "1500 Ar" << false << 0.0;
        QTest::newRow("euro sign") << QString::fromUtf8("€12") << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    }

    void readingNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> read = BudgetNumbers::read(text);
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(*read, value);
    }

    void shortestTextOfStoredNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole keeps .0") << 2500.0 << "2500.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("just below 1e21") << 1e20 << "100000000000000000000.0";
        QTest::newRow("1e21 in exponent form") << 1e21 << "1e+21";
        QTest::newRow("1e-6 in plain form") << 1e-6 << "0.000001";
        QTest::newRow("below 1e-6 in exponent form") << 1.5e-7 << "1.5e-7";
        QTest::newRow("negative") << -30000.0 << "-30000.0";
    }

    void shortestTextOfStoredNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BudgetNumbers::shortest(value), text);
    }

    // The total follows the unit price and the quantity as they are typed.
    void totalIsComputedAsTheFieldsChange_data() {
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("limit");
        QTest::newRow("whole total drops .00") << "2500"
                                               << "12"
                                               << "30000";
        QTest::newRow("two decimals kept") << "12.5"
                                           << "3"
                                           << "37.50";
        QTest::newRow("decimal comma reads as 0") << "12,5"
                                                  << "3"
                                                  << "0";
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
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all good") << "Alimentation"
                                  << "2500"
                                  << "12" << QStringList{"", "", "", ""};
        QTest::newRow("spaces pass as a designation") << "   "
                                                      << "2500"
                                                      << "12" << QStringList{"", "", "", ""};
        QTest::newRow("no designation") << ""
                                        << "2500"
                                        << "12" << QStringList{"Requis", "", "", ""};
        QTest::newRow("decimal comma") << "Riz"
                                       << "12,5"
                                       << "3" << QStringList{"", "Invalide", "", "Montant valide requis"};
        QTest::newRow("only the quantity") << "Riz"
                                           << ""
                                           << "12" << QStringList{"", "", "", "Montant valide requis"};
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
        QTest::newRow("total the server refuses") << "Riz"
                                                  << "500000000000000"
                                                  << "2" << QStringList{"", "", "", tooLarge("Prix total")};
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
        form.setProperty("name", name);
        form.setUnitPrice(unitPrice);
        form.setQuantity(quantity);
        QCOMPARE(form.validate(), messages.join(QString()).isEmpty());
        QCOMPARE((QStringList{form.nameMessage(), form.unitPriceMessage(), form.quantityMessage(),
                              form.limitMessage()}),
                 messages);
    }

    // An existing budget fills the fields in shortest form; the total is not recomputed on opening,
    // nor when a field changes to a product the stored limit already shows.
    void anExistingBudgetFillsTheFields() {
        BudgetForm form;
        QSignalSpy fields(&form, &BudgetForm::fieldsChanged);
        form.setBudget(
            QVariant::fromValue(BudgetModel("12", "Alimentation", 30000, 4000, "kg", 2500, 12, "Mois")));
        QVERIFY(form.editing());
        QCOMPARE(form.property("name").toString(), QStringLiteral("Alimentation"));
        QCOMPARE(form.property("unit").toString(), QStringLiteral("kg"));
        QCOMPARE(form.unitPrice(), QStringLiteral("2500.0"));
        QCOMPARE(form.quantity(), QStringLiteral("12.0"));
        QCOMPARE(form.limit(), QStringLiteral("30000.0"));
        QCOMPARE(form.periodIndex(), 2);

        form.setUnitPrice(QStringLiteral("2500"));
        QCOMPARE(form.limit(), QStringLiteral("30000.0"));
        form.setUnitPrice(QStringLiteral("2000"));
        QCOMPARE(form.limit(), QStringLiteral("24000"));
        QVERIFY(fields.count() > 0);
    }

    void aBudgetWithoutUnitPriceLosesItsLimitOnTheFirstChange() {
        BudgetForm form;
        form.setBudget(QVariant::fromValue(BudgetModel("3", "Loyer", 50000, 0, {}, 0, 0, {})));
        QCOMPARE(form.limit(), QStringLiteral("50000.0"));
        QVERIFY(form.validate());
        form.setUnitPrice(QStringLiteral("1"));
        QCOMPARE(form.limit(), QStringLiteral("0"));
        QVERIFY(!form.validate());
        QCOMPARE(form.limitMessage(), QStringLiteral("Montant valide requis"));
    }

    void periods_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("index");
        QTest::newRow("one of the four") << "Semaine"
                                         << "Semaine" << 1;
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
        form.setBudget(QVariant::fromValue(BudgetModel("1", "Riz", 10, 0, {}, 1, 10, stored)));
        QCOMPARE(form.period(), period);
        QCOMPARE(form.periodIndex(), index);
        QCOMPARE(BudgetForm::periodChoices(), (QStringList{"Jours", "Semaine", "Mois", "Année"}));
    }

    void aNewBudgetStartsEmptyOnMonths() {
        BudgetForm form;
        QVERIFY(!form.editing());
        QCOMPARE(form.period(), QStringLiteral("Mois"));
        QCOMPARE(form.limit(), QString());
    }
};

QTEST_GUILESS_MAIN(TestBudgetForm)
#include "tst_budget_form.moc"
