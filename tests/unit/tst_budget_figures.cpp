/*
 * Feeds hand-made budgets and transactions to the functions behind the budgets screen and compares
 * the texts, ratios and flags they return. The tests share no state, so they can run in any order.
 * The currency is passed along with the amounts because it decides how they are written, and an
 * overrun is judged on the written amount: whole units for Ar, two decimals for €.
 */
#include "features/budgets/budget_figures.h"
#include "features/budgets/budget_level.h"
#include "features/budgets/unforeseen_rows.h"

#include <QTest>

namespace {
// Gaps inside amounts are U+202F, as the money format writes them.
QString ar(const char* amount) {
    // The gaps are replaced before the unit is added, so the space in front of Ar stays an
    // ordinary one: in ar("42 500") just the gap after 42 becomes U+202F.
    return QString::fromUtf8(amount).replace(u' ', QChar(0x202F)) + QStringLiteral(" Ar");
}

Budget budget(const QString& id, const QString& name, double limit, double used) {
    return Budget(id, name, limit, used, {}, 0, 0, QStringLiteral("Mois"));
}

Transaction transaction(const QString& id, const QString& category, double amount, TransactionType type,
                        bool unforeseen, const QString& note = {}) {
    // One fixed moment for all transactions, which the table writes as 05/03. The constructor
    // takes the note before the date, whereas this helper takes it last.
    return Transaction(id, category, note, IsoDateTime{QDateTime(QDate(2024, 3, 5), QTime(10, 0))}, amount,
                       type, unforeseen);
}
} // namespace

// The budgets screen's arithmetic: each row's tracking block, the total row, the summary card and the
// unforeseen table, as the screen shows them.
class TestBudgetFigures : public QObject {
    Q_OBJECT

private slots:
    void budgetRow_data() {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("used");
        QTest::addColumn<BudgetLevel>("level");
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("percentOver");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("currency");

        // 0.575 * 100 is 57.49999999999999 in doubles and would round down to 57, so the expected
        // 58 needs the exact half. The bar keeps the unrounded 0.575.
        QTest::newRow("57.5 % rounds up") << 100000.0 << 57500.0 << BudgetLevel::Below << false << false
                                          << "58%" << 0.575 << ar("42 500") + " restant"
                                          << "Ar";
        QTest::newRow("half away from zero") << 200.0 << 91.0 << BudgetLevel::Below << false << false << "46%"
                                             << 0.455 << ar("109") + " restant"
                                             << "Ar";
        // 79.9 % is shown as 80 % yet stays Below: the level comes from the amounts, not from the
        // rounded text.
        QTest::newRow("just under the threshold") << 1000.0 << 799.0 << BudgetLevel::Below << false << false
                                                  << "80%" << 0.799 << ar("201") + " restant"
                                                  << "Ar";
        QTest::newRow("at the threshold") << 30000.0 << 24000.0 << BudgetLevel::Threshold << false << false
                                          << "80%" << 0.8 << ar("6 000") + " restant"
                                          << "Ar";
        // Over needs more than the limit; with nothing left the bar is full and the level is still
        // Threshold.
        QTest::newRow("used equals limit") << 30000.0 << 30000.0 << BudgetLevel::Threshold << false << false
                                           << "100%" << 1.0 << ar("0") + " restant"
                                           << "Ar";
        // 31500 / 30000 is 105 %, but the bar stops at 1.0; what remains goes negative instead of
        // stopping at 0.
        QTest::newRow("over the limit") << 30000.0 << 31500.0 << BudgetLevel::Over << true << true << "105%"
                                        << 1.0 << ar("-1 500") + " restant"
                                        << "Ar";
        // Spending against nothing planned has no percentage, and it is an overrun.
        QTest::newRow("limit 0, used above it")
            << 0.0 << 500.0 << BudgetLevel::Over << true << true << "—" << 1.0 << ar("-500") + " restant"
            << "Ar";
        // The counterpart of the row above: with nothing used, a limit of 0 is no overrun, and 0 %
        // is shown instead of the dash.
        QTest::newRow("limit 0, nothing used")
            << 0.0 << 0.0 << BudgetLevel::Below << false << false << "0%" << 0.0 << ar("0") + " restant"
            << "Ar";
        // Rounded down to 100 % but still red: the percentage is above 100.
        QTest::newRow("a hair over") << 100000.0 << 100400.0 << BudgetLevel::Over << true << true << "100%"
                                     << 1.0 << ar("-400") + " restant"
                                     << "Ar";
        // Decided on the amounts as written: 0.1 + 0.2 used of 0.3 is all of it, not an overrun.
        QTest::newRow("0.1 + 0.2 of 0.3 euros")
            << 0.3 << 0.1 + 0.2 << BudgetLevel::Threshold << false << false << "100%" << 1.0
            << QString::fromUtf8("0,00 € restant") << "€";
        // Ar is written without decimals, so 1000.4 becomes 1000 and equals the limit.
        QTest::newRow("half an ariary over is not an overrun")
            << 1000.0 << 1000.4 << BudgetLevel::Threshold << false << false << "100%" << 1.0
            << ar("0") + " restant"
            << "Ar";
        // 0.004 € is written as 0,00, so it counts as nothing used and the dash for spending
        // against a limit of 0 doesn't appear.
        QTest::newRow("limit 0 and a spending that rounds to nothing")
            << 0.0 << 0.004 << BudgetLevel::Below << false << false << "0%" << 0.0
            << QString::fromUtf8("0,00 € restant") << "€";
    }

    void budgetRow() {
        QFETCH(double, limit);
        QFETCH(double, used);
        QFETCH(BudgetLevel, level);
        QFETCH(bool, over);
        QFETCH(bool, percentOver);
        QFETCH(QString, percent);
        QFETCH(double, bar);
        QFETCH(QString, remaining);
        QFETCH(QString, currency);

        const BudgetLine line = BudgetFigures::lineOf(budget("1", "Alimentation", limit, used), currency);
        QCOMPARE(line.level, level);
        QCOMPARE(line.over, over);
        QCOMPARE(line.percentOver, percentOver);
        QCOMPARE(line.percentText, percent);
        // QCOMPARE on doubles allows a tiny relative difference, so 0.799 need not match bit for
        // bit; an expected 0.0 must be met exactly.
        QCOMPARE(line.barRatio, bar);
        QCOMPARE(line.remainingText, remaining);
    }

    void amountsFollowTheCurrency() {
        const BudgetLine line =
            BudgetFigures::lineOf(budget("1", "Loyer", 1234.5, 1000), QStringLiteral("€"));
        // Euro amounts get two decimals and a comma, so 1234.5 ends in 234,50; the thousands gap
        // is U+202F as with Ar.
        QCOMPARE(line.usedText, QString::fromUtf8("1\u202F000,00 €"));
        QCOMPARE(line.limitText, QString::fromUtf8("1\u202F234,50 €"));
    }

    void totalRowAndSummary_data() {
        QTest::addColumn<QList<Budget>>("budgets");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("limit");

        // An empty list sums to a limit of 0 with nothing used, which has to give 0 % and an empty
        // bar rather than a division by zero.
        QTest::newRow("no budgets") << QList<Budget>() << false << "0%" << 0.0 << ar("0") << ar("0")
                                    << ar("0");
        // One budget over, the sum under: the total row stays green.
        QTest::newRow("one over, sum under")
            << QList<Budget>{budget("1", "Alimentation", 30000, 36000), budget("2", "Transport", 20000, 4000)}
            << false << "80%" << 0.8 << ar("10 000") << ar("40 000") << ar("50 000");
        // Transport adds its spending but nothing to the limit: 40000 / 30000 gives 133 %, with
        // the ratio capped at 1.0.
        QTest::newRow("sum over") << QList<Budget>{budget("1", "Alimentation", 30000, 36000),
                                                   budget("2", "Transport", 0, 4000)}
                                  << true << "133%" << 1.0 << ar("-10 000") << ar("40 000") << ar("30 000");
    }

    void totalRowAndSummary() {
        QFETCH(QList<Budget>, budgets);
        QFETCH(bool, over);
        QFETCH(QString, percent);
        QFETCH(double, ratio);
        QFETCH(QString, remaining);
        QFETCH(QString, used);
        QFETCH(QString, limit);

        const BudgetLine total = BudgetFigures::totalOf(budgets, "Ar");
        QCOMPARE(total.over, over);
        QCOMPARE(total.percentOver, over);
        QCOMPARE(total.percentText, percent);
        QCOMPARE(total.barRatio, ratio);
        // The total row carries the word restant, while the summary card gives the bare amount.
        QCOMPARE(total.remainingText, remaining + " restant");

        const BudgetSummary summary = BudgetFigures::summaryOf(budgets, "Ar");
        QCOMPARE(summary.remainingText, remaining);
        QCOMPARE(summary.usedText, used);
        QCOMPARE(summary.limitText, limit);
        QCOMPARE(summary.ratio, ratio);
    }

    // Overruns first in budget order, then unforeseen expenses in list order, whatever their date; an
    // ordinary expense and an unforeseen income are shown nowhere.
    void unforeseenTable() {
        // Loisirs is over by 2500 and Cadeaux, with a limit of 0, by its whole 3000. Transport is
        // under and Loyer, used to the last unit, is not over, so two of the four budgets give a
        // row.
        const QList<Budget> budgets{budget("1", "Loisirs", 10000, 12500),
                                    budget("2", "Transport", 20000, 4000), budget("3", "Cadeaux", 0, 3000),
                                    budget("4", "Loyer", 50000, 50000)};
        const QList<Transaction> transactions{
            transaction("10", "Pharmacie", 8000, TransactionType::Expense, true,
                        "Ordonnance du docteur Rabe"),
            transaction("11", "Transport", 4000, TransactionType::Expense, false),
            transaction("12", "Prime", 50000, TransactionType::Income, true),
            transaction("13", "Garage", 15000, TransactionType::Expense, true, "Pneu")};

        const QList<UnforeseenRow> rows = Unforeseen::rowsOf(budgets, transactions, "Ar");
        // Joining the four cells with a bar lets one comparison cover both the content and the
        // order of the rows.
        QStringList shown;
        for (const UnforeseenRow& row : rows)
            shown << QStringList{row.dateText, row.description, row.note, row.amountText}.join(u'|');
        QCOMPARE(shown, (QStringList{"-|Dépassement: Loisirs||" + ar("2 500"),
                                     "-|Dépassement: Cadeaux||" + ar("3 000"),
                                     "05/03|Pharmacie|Ordonnance du docteu...|" + ar("8 000"),
                                     "05/03|Garage|Pneu|" + ar("15 000")}));
        QVERIFY(rows[0].overrun && !rows[2].overrun);
        QCOMPARE(rows[2].transaction.id(), QStringLiteral("10"));
        // The sum is 28500: the overruns and the unforeseen expenses, without the income of 50000
        // and the ordinary 4000.
        QCOMPARE(Unforeseen::totalOf(budgets, transactions, "Ar"), 2500.0 + 3000 + 8000 + 15000);
    }

    void unforeseenTableIsEmptyWithoutOverrunsOrUnforeseenExpenses() {
        // Both inputs just miss: the budget is used exactly to its limit, and the unforeseen
        // transaction is an income.
        const QList<Budget> budgets{budget("1", "Loyer", 50000, 50000)};
        const QList<Transaction> transactions{
            transaction("12", "Prime", 50000, TransactionType::Income, true)};
        QVERIFY(Unforeseen::rowsOf(budgets, transactions, "Ar").isEmpty());
        QCOMPARE(Unforeseen::totalOf(budgets, transactions, "Ar"), 0.0);
    }

    // An overrun is decided on the amounts as the currency writes them: no "Dépassement: … 0,00" row.
    void noOverrunRowForAnAmountThatRoundsAway() {
        // In doubles 0.1 + 0.2 is 0.30000000000000004. The total has to be exactly 0.0, so the
        // tiny excess may not be summed either.
        const QList<Budget> budgets{budget("1", "Bus", 0.3, 0.1 + 0.2)};
        QVERIFY(Unforeseen::rowsOf(budgets, {}, QStringLiteral("€")).isEmpty());
        QCOMPARE(Unforeseen::totalOf(budgets, {}, QStringLiteral("€")), 0.0);
    }

    void noteShortening_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20 units, whole") << "12345678901234567890"
                                         << "12345678901234567890";
        // The limit of 20 applies to the kept part, not to the result: a note of 21 units comes
        // out 23 long with its dots.
        QTest::newRow("21 units, cut") << "123456789012345678901"
                                       << "12345678901234567890...";
        // Counted in UTF-16 units: an emoji takes two, and may be cut in half as the rule says.
        QTest::newRow("emoji at the cut")
            << QString::fromUtf8("1234567890123456789\U0001F600!")
            << QString::fromUtf8("1234567890123456789\U0001F600").left(20) + "...";
        QTest::newRow("empty") << ""
                               << "";
    }

    void noteShortening() {
        QFETCH(QString, note);
        QFETCH(QString, shown);
        QCOMPARE(Unforeseen::shortNote(note), shown);
    }
};

QTEST_GUILESS_MAIN(TestBudgetFigures)
#include "tst_budget_figures.moc"
