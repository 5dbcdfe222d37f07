/*
 * Table-driven Qt tests that feed fixed dates, amounts and texts to the ledger code and compare
 * the results exactly. Qt Test calls each function ending in _data first, then runs the function
 * of the same name once per row, fetching the columns by name. The time zone is the one piece of
 * state they share: it is set for the whole process before the first table is built. Today's date
 * is passed in as an argument, so the results do not depend on the day the tests run.
 */
#include "features/common/ledger_filter.h"
#include "features/common/ledger_period.h"
#include "features/transactions/transaction_table_model.h"
#include "format/decimal_text.h"

#include <QTest>
#include <ctime>

namespace {
// "2024-04-15 10:00" in local time; "2024-03-31T22:30:00Z" as a UTC instant.
IsoDateTime at(const QString& text) {
    return IsoDateTime::parse(text);
}

// Built before initTestCase sets the zone, so it serves as a calendar date and wall-clock time:
// filterParams expects texts without any offset. With it, ThisMonth is April and LastMonth is
// March.
const QDateTime mid15April = QDateTime(QDate(2024, 4, 15), QTime(10, 0));
} // namespace

// The rules of the transactions list: the window of each period, the filter as the server reads it,
// the texts of a row, and the number texts of the form.
class TestTransactionsRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A zone with summer time, so that a UTC date and the local bounds differ by hours.
        qputenv("TZ", "Europe/Paris");
        // Changing the variable does not by itself make the C library read it again; tzset does,
        // and must follow qputenv.
        tzset();
    }

    // Values are streamed in column order and must have exactly the column's type, since QFETCH
    // looks them up by name and type.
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
        // The current month counts as one of the three: February, March and April, not January to
        // March.
        QTest::newRow("last 3 months")
            << april15 << TxPeriod::Last3Months << QDate(2024, 2, 1) << QDate(2024, 4, 30);
        QTest::newRow("this year") << april15 << TxPeriod::ThisYear << QDate(2024, 1, 1)
                                   << QDate(2024, 12, 31);
        // Going back from month 1 must give month 12 and also lower the year.
        QTest::newRow("January: last month is December before")
            << QDate(2024, 1, 10) << TxPeriod::LastMonth << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        // Two months back from February 2024 is December 2023, while the end stays in the current
        // month, the 29th in a leap year.
        QTest::newRow("February: 3 months start in December before")
            << QDate(2024, 2, 10) << TxPeriod::Last3Months << QDate(2023, 12, 1) << QDate(2024, 2, 29);
        // February has no 31st, so stepping back a month while keeping the day number would miss
        // the month or give an invalid date.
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

        // The leading :: is needed: the test slot has the same name and would otherwise hide the
        // free function. The time 08:30 must leave no trace in the bounds.
        const auto bounds = ::periodBounds(period, QDateTime(today, QTime(8, 30)));
        // QVERIFY leaves the function on failure, so the optional is not dereferenced below when
        // it is empty.
        QVERIFY(bounds);
        QCOMPARE(bounds->start, QDateTime(firstDay, QTime(0, 0)));
        // The end is inclusive and falls on the last whole second of the day, not on midnight of
        // the next one.
        QCOMPARE(bounds->end, QDateTime(lastDay, QTime(23, 59, 59)));
        QCOMPARE(bounds->end.time().msec(), 0);
        // All has no window, which is told by an empty optional rather than by very wide bounds.
        QVERIFY(!::periodBounds(TxPeriod::All, QDateTime(today, QTime(8, 30))));
    }

    // The period's bounds reach the server as local wall-clock times, read in the zone sent beside them.
    void filterParams_data() {
        QTest::addColumn<TxPeriod>("period");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("params");

        QTest::newRow("this month") << TxPeriod::ThisMonth << QString()
                                    << QStringList{"from=2024-04-01T00:00:00", "to=2024-04-30T23:59:59"};
        // Paris moves to summer time on 31 March 2024, so these bounds lie at +01:00 and +02:00.
        // The texts still read midnight and 23:59:59, because no offset is applied to them.
        QTest::newRow("last month, a category")
            << TxPeriod::LastMonth << QStringLiteral("eau")
            << QStringList{"from=2024-03-01T00:00:00", "to=2024-03-31T23:59:59", "category=eau"};
        // No bounds and no category means no parameters at all, not parameters with empty values.
        QTest::newRow("everything") << TxPeriod::All << QString() << QStringList{};
    }

    void filterParams() {
        QFETCH(TxPeriod, period);
        QFETCH(QString, category);
        QFETCH(QStringList, params);

        QStringList sent;
        // The pairs are joined in the order they come, and the list comparison is sensitive to
        // order: from, to, then category.
        for (const auto& [name, value] : LedgerFilter{period, category}.params(mid15April))
            sent.append(name + u'=' + value);
        QCOMPARE(sent, params);
    }

    void rowTexts_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<TransactionType>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<bool>("balanceNegative");

        // The amount is stored positive and the minus comes from the type. Thousands are grouped
        // with U+202F, a narrow no-break space, written as an escape because it looks like a plain
        // blank.
        QTest::newRow("expense in Ar")
            << "Ar" << TransactionType::Expense << 1500.0 << QString::fromUtf8("-1\u202F500 Ar") << true;
        // A fraction is padded to two decimals after a comma, and income carries an explicit plus.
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
        // 22:30 UTC on 31 March is 00:30 on 1 April in Paris, so a conversion to local time would
        // change the hour, the day and the month shown.
        const Transaction utcRecord(QStringLiteral("1"), QStringLiteral("Eau"), QString(),
                                    at(QStringLiteral("2024-03-31T22:30:00Z")), amount, type, false);
        // The signed number beside the record is -1500 for the expense and 12.5 for the income;
        // the balance role is expected to be negative for the first alone.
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
        // The sum is not the double nearest to 0.3, so 17 digits are needed for the text to read
        // back as the same value.
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
        // Plain notation runs from 1e-6 up to, but not including, 1e21; the rows on either side of
        // each limit pin it down. Whole numbers in plain form keep a ".0", the exponent form does
        // not.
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
        // Comma and point are both read as the decimal separator, so "12,5" is 12.5 and not 125.
        QTest::newRow("decimal comma") << "12,5" << std::optional(12.5);
        QTest::newRow("leading comma") << ",5" << std::optional(0.5);
        QTest::newRow("comma and exponent") << "1,5e3" << std::optional(1500.0);
        QTest::newRow("thousands blank") << "1 500" << std::optional(1500.0);
        QTest::newRow("thousands blank and comma") << "1 500,50" << std::optional(1500.5);
        QTest::newRow("thousands no-break space")
            << QString::fromUtf8("1\u00A0500,50") << std::optional(1500.5);
        QTest::newRow("thousands narrow no-break space")
            << QString::fromUtf8("-12\u202F345\u202F678,9") << std::optional(-12345678.9);
        // A blank counts as a thousands separator only before exactly three digits, so "1 50" is
        // refused rather than read as 150. The empty optional is spelled with its type to match
        // the column.
        QTest::newRow("groups of three only") << "1 50" << std::optional<double>();
        QTest::newRow("group after the fraction") << "1,500 000" << std::optional<double>();
        // The point is not taken as a thousands separator, so a text holding both signs has no
        // value.
        QTest::newRow("two separators") << "1.500,50" << std::optional<double>();
        QTest::newRow("two commas") << "1,5,0" << std::optional<double>();
        QTest::newRow("separator alone") << "," << std::optional<double>();
        QTest::newRow("sign alone") << "-" << std::optional<double>();
        QTest::newRow("currency") << "1500 Ar" << std::optional<double>();
        QTest::newRow("euro sign") << QString::fromUtf8("€12") << std::optional<double>();
        // C's strtod would read this as 16; here it must be refused.
        QTest::newRow("hexadecimal") << "0x10" << std::optional<double>();
        QTest::newRow("words") << "douze" << std::optional<double>();
        // Empty text gives no value, which differs from "0", read above as a real zero.
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blanks only") << "   " << std::optional<double>();
        // Beyond the range of a double, about 1.8e308: the result must be no value, not infinity.
        QTest::newRow("too large to hold") << "1e999" << std::optional<double>();
    }

    void readDecimalText() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        // Whole optionals are compared with ==, so numbers must match exactly, without the
        // tolerance QCOMPARE allows for plain doubles.
        QCOMPARE(DecimalText::read(text), value);
    }
};

QTEST_GUILESS_MAIN(TestTransactionsRules)
#include "tst_transactions_rules.moc"
