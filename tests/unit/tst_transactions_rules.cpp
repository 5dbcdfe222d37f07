#include "core/decimal_text.h"
#include "features/transactions/transaction_ledger.h"
#include "features/transactions/transaction_table_model.h"

#include <QTest>
#include <ctime>

namespace {
// "2024-04-15 10:00" in local time; "2024-03-31T22:30:00Z" as a UTC instant.
IsoDateTime at(const QString& text) {
    return IsoDateTime::parse(text);
}

TransactionModel record(const QString& id, const QString& date, double amount,
                        TransactionType type = TransactionType::Expense,
                        const QString& category = QStringLiteral("Eau")) {
    return TransactionModel(id, category, QString(), at(date), amount, type, false);
}

QStringList idsOf(const QList<TransactionRow>& rows) {
    QStringList ids;
    for (const TransactionRow& row : rows)
        ids.append(row.record.id());
    return ids;
}

const QDateTime mid15April = QDateTime(QDate(2024, 4, 15), QTime(10, 0));
} // namespace

// The rules of the transactions list: the window of each period, what a period and a category keep,
// the running balance, the categories offered, and the number texts of the form.
class TestTransactionsRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A zone with summer time, so that a UTC date and the local bounds differ by hours.
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void periodBounds_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<TxPeriod>("period");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("lastDay");

        const QDate april15(2024, 4, 15);
        // The windows that hold today run to the end of their month or year.
        QTest::newRow("this month") << april15 << TxPeriod::ThisMonth << QDate(2024, 4, 1)
                                    << QDate(2024, 4, 30);
        QTest::newRow("last month") << april15 << TxPeriod::LastMonth << QDate(2024, 3, 1)
                                    << QDate(2024, 3, 31);
        QTest::newRow("last 3 months")
            << april15 << TxPeriod::Last3Months << QDate(2024, 2, 1) << QDate(2024, 4, 30);
        QTest::newRow("this year") << april15 << TxPeriod::ThisYear << QDate(2024, 1, 1)
                                   << QDate(2024, 12, 31);
        QTest::newRow("January: last month is December before")
            << QDate(2024, 1, 10) << TxPeriod::LastMonth << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("February: 3 months start in December before")
            << QDate(2024, 2, 10) << TxPeriod::Last3Months << QDate(2023, 12, 1) << QDate(2024, 2, 29);
        QTest::newRow("March of a leap year: last month ends on the 29th")
            << QDate(2024, 3, 31) << TxPeriod::LastMonth << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("1 January: this year is the whole year")
            << QDate(2025, 1, 1) << TxPeriod::ThisYear << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        QTest::newRow("31 December: this month is December")
            << QDate(2025, 12, 31) << TxPeriod::ThisMonth << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    }

    void periodBounds() {
        QFETCH(QDate, today);
        QFETCH(TxPeriod, period);
        QFETCH(QDate, firstDay);
        QFETCH(QDate, lastDay);

        const auto bounds = ::periodBounds(period, QDateTime(today, QTime(8, 30)));
        QVERIFY(bounds);
        QCOMPARE(bounds->start, QDateTime(firstDay, QTime(0, 0)));
        QCOMPARE(bounds->end, QDateTime(lastDay, QTime(23, 59, 59)));
        QCOMPARE(bounds->end.time().msec(), 0);
        QVERIFY(!::periodBounds(TxPeriod::All, QDateTime(today, QTime(8, 30))));
    }

    void periodKeepsRecords_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QList<TxPeriod>>("keptBy");

        using P = TxPeriod;
        QTest::newRow("31 March") << "2024-03-31T10:00:00"
                                  << QList<P>{P::LastMonth, P::Last3Months, P::ThisYear, P::All};
        QTest::newRow("1 April") << "2024-04-01T09:00:00"
                                 << QList<P>{P::ThisMonth, P::Last3Months, P::ThisYear, P::All};
        QTest::newRow("later today") << "2024-04-15T21:00:00"
                                     << QList<P>{P::ThisMonth, P::Last3Months, P::ThisYear, P::All};
        QTest::newRow("later this month")
            << "2024-04-28T09:00:00" << QList<P>{P::ThisMonth, P::Last3Months, P::ThisYear, P::All};
        QTest::newRow("30 April 23:59:59.5 is past the month's end bound")
            << "2024-04-30T23:59:59.5" << QList<P>{P::ThisYear, P::All};
        QTest::newRow("next month") << "2024-05-01T00:00:00" << QList<P>{P::ThisYear, P::All};
        QTest::newRow("next year") << "2025-01-01T00:00:00" << QList<P>{P::All};
        QTest::newRow("1999") << "1999-06-01T12:00:00" << QList<P>{P::All};
        // 22:30 UTC on 31 March is 00:30 on 1 April in Paris (summer time).
        QTest::newRow("UTC instant judged against local bounds")
            << "2024-03-31T22:30:00Z" << QList<P>{P::ThisMonth, P::Last3Months, P::ThisYear, P::All};
        QTest::newRow("UTC instant still in March locally")
            << "2024-03-31T21:30:00Z" << QList<P>{P::LastMonth, P::Last3Months, P::ThisYear, P::All};
    }

    void periodKeepsRecords() {
        QFETCH(QString, date);
        QFETCH(QList<TxPeriod>, keptBy);

        TransactionLedger ledger;
        ledger.setRecords({record(QStringLiteral("1"), date, 10)});
        for (TxPeriod period : {TxPeriod::ThisMonth, TxPeriod::LastMonth, TxPeriod::Last3Months,
                                TxPeriod::ThisYear, TxPeriod::All}) {
            const bool kept = !ledger.rows(period, QString(), mid15April).isEmpty();
            QVERIFY2(kept == keptBy.contains(period), qPrintable(periodLabel(period)));
        }
    }

    void balanceCountsEveryRecordWhateverTheFilter() {
        TransactionLedger ledger;
        // Backend order: newest first.
        ledger.setRecords({
            record(QStringLiteral("apr"), QStringLiteral("2024-04-02T08:00:00"), 200,
                   TransactionType::Expense, QStringLiteral("Loyer")),
            record(QStringLiteral("mar"), QStringLiteral("2024-03-10T08:00:00"), 50,
                   TransactionType::Expense),
            record(QStringLiteral("feb"), QStringLiteral("2024-02-01T08:00:00"), 1000,
                   TransactionType::Income, QStringLiteral("Salaire")),
        });

        const auto lastMonth = ledger.rows(TxPeriod::LastMonth, QString(), mid15April);
        QCOMPARE(idsOf(lastMonth), QStringList{"mar"});
        QCOMPARE(lastMonth.first().balance, 950.0);
        QCOMPARE(TransactionLedger::total(lastMonth), -50.0);

        const auto all = ledger.rows(TxPeriod::All, QString(), mid15April);
        QCOMPARE(idsOf(all), (QStringList{"feb", "mar", "apr"}));
        QCOMPARE(all.at(1).balance, 950.0);
        QCOMPARE(all.at(2).balance, 750.0);
        QCOMPARE(TransactionLedger::total(all), 750.0);
    }

    void recordsSharingADateKeepTheBackendOrder_data() {
        QTest::addColumn<bool>("incomeFirst");
        QTest::newRow("income sent first") << true;
        QTest::newRow("expense sent first") << false;
    }

    void recordsSharingADateKeepTheBackendOrder() {
        QFETCH(bool, incomeFirst);
        const QString date = QStringLiteral("2024-04-02T08:00:00");
        const TransactionModel income = record(QStringLiteral("in"), date, 100, TransactionType::Income);
        const TransactionModel expense = record(QStringLiteral("out"), date, 30);
        TransactionLedger ledger;
        ledger.setRecords(incomeFirst ? QList{income, expense} : QList{expense, income});

        const auto rows = ledger.rows(TxPeriod::All, QString(), mid15April);
        QCOMPARE(idsOf(rows), incomeFirst ? (QStringList{"in", "out"}) : (QStringList{"out", "in"}));
        QCOMPARE(rows.at(0).balance, incomeFirst ? 100.0 : -30.0);
        QCOMPARE(rows.at(1).balance, 70.0);
    }

    void categoriesAndTheirFilter() {
        const QString date = QStringLiteral("2024-04-02T08:00:00");
        TransactionLedger ledger;
        ledger.setRecords({
            record(QStringLiteral("1"), date, 1, TransactionType::Expense, QStringLiteral("Eau")),
            record(QStringLiteral("2"), date, 2, TransactionType::Expense, QStringLiteral("")),
            record(QStringLiteral("3"), date, 3, TransactionType::Expense, QStringLiteral("eau")),
            record(QStringLiteral("4"), date, 4, TransactionType::Expense, QStringLiteral("Eau")),
        });

        QCOMPARE(ledger.categories(), (QStringList{"Eau", "", "eau"}));
        QCOMPARE(idsOf(ledger.rows(TxPeriod::All, QStringLiteral("Eau"), mid15April)),
                 (QStringList{"1", "4"}));
        QCOMPARE(idsOf(ledger.rows(TxPeriod::All, QStringLiteral("eau"), mid15April)), QStringList{"3"});
        QCOMPARE(ledger.rows(TxPeriod::All, QString(), mid15April).size(), 4);

        ledger.setRecords({});
        QVERIFY(ledger.categories().isEmpty());
    }

    void rowTexts_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<TransactionType>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<bool>("balanceNegative");

        QTest::newRow("expense in Ar")
            << "Ar" << TransactionType::Expense << 1500.0 << QString::fromUtf8("-1\u202F500 Ar") << true;
        QTest::newRow("income in €") << "€" << TransactionType::Income << 12.5 << QStringLiteral("+12,50 €")
                                     << false;
    }

    void rowTexts() {
        QFETCH(QString, currency);
        QFETCH(TransactionType, type);
        QFETCH(double, amount);
        QFETCH(QString, amountText);
        QFETCH(bool, balanceNegative);

        TransactionTableModel model;
        model.setCurrency(currency);
        const TransactionModel utcRecord(QStringLiteral("1"), QStringLiteral("Eau"), QString(),
                                         at(QStringLiteral("2024-03-31T22:30:00Z")), amount, type, false);
        model.setRecords({{utcRecord, type == TransactionType::Income ? amount : -amount}});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(TransactionTableModel::AmountTextRole).toString(), amountText);
        QCOMPARE(row.data(TransactionTableModel::BalanceNegativeRole).toBool(), balanceNegative);
        // Shown from the date's own value: UTC hours, not Paris ones.
        QCOMPARE(row.data(TransactionTableModel::DateTextRole).toString(), QStringLiteral("31/03/2024"));
        QCOMPARE(row.data(TransactionTableModel::TimeTextRole).toString(), QStringLiteral("22:30"));
    }

    void shortestDecimalText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 1500.0 << "1500.0";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("largest plain") << 1e20 << "100000000000000000000.0";
        QTest::newRow("1e21 in exponent form") << 1e21 << "1e+21";
        QTest::newRow("1e-6 still plain") << 0.000001 << "0.000001";
        QTest::newRow("below 1e-6 in exponent form") << 1.5e-7 << "1.5e-7";
        QTest::newRow("negative whole keeps .0") << -30000.0 << "-30000.0";
    }

    void shortestDecimalText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DecimalText::shortest(value), text);
    }

    void readDecimalText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");

        QTest::newRow("blanks around") << " 12.5\t" << std::optional(12.5);
        QTest::newRow("negative") << "-3" << std::optional(-3.0);
        QTest::newRow("plus sign") << "+4" << std::optional(4.0);
        QTest::newRow("zero") << "0" << std::optional(0.0);
        QTest::newRow("exponent") << "1e3" << std::optional(1000.0);
        QTest::newRow("sign and exponent") << "-1.5e3" << std::optional(-1500.0);
        QTest::newRow("leading point") << ".5" << std::optional(0.5);
        QTest::newRow("trailing point") << "5." << std::optional(5.0);
        QTest::newRow("decimal comma") << "12,5" << std::optional(12.5);
        QTest::newRow("leading comma") << ",5" << std::optional(0.5);
        QTest::newRow("comma and exponent") << "1,5e3" << std::optional(1500.0);
        QTest::newRow("thousands blank") << "1 500" << std::optional(1500.0);
        QTest::newRow("thousands blank and comma") << "1 500,50" << std::optional(1500.5);
        QTest::newRow("thousands no-break space")
            << QString::fromUtf8("1\u00A0500,50") << std::optional(1500.5);
        QTest::newRow("thousands narrow no-break space")
            << QString::fromUtf8("-12\u202F345\u202F678,9") << std::optional(-12345678.9);
        QTest::newRow("groups of three only") << "1 50" << std::optional<double>();
        QTest::newRow("group after the fraction") << "1,500 000" << std::optional<double>();
        QTest::newRow("two separators") << "1.500,50" << std::optional<double>();
        QTest::newRow("two commas") << "1,5,0" << std::optional<double>();
        QTest::newRow("separator alone") << "," << std::optional<double>();
        QTest::newRow("sign alone") << "-" << std::optional<double>();
        QTest::newRow("currency") << "1500 Ar" << std::optional<double>();
        QTest::newRow("euro sign") << QString::fromUtf8("€12") << std::optional<double>();
        QTest::newRow("hexadecimal") << "0x10" << std::optional<double>();
        QTest::newRow("words") << "douze" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blanks only") << "   " << std::optional<double>();
        QTest::newRow("too large to hold") << "1e999" << std::optional<double>();
    }

    void readDecimalText() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(DecimalText::read(text), value);
    }
};

QTEST_GUILESS_MAIN(TestTransactionsRules)
#include "tst_transactions_rules.moc"
