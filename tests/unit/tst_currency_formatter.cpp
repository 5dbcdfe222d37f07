/*
 * Pins down how amounts are written and rounded in French style, and how currency symbols are
 * labelled in full. Qt Test pairs each slot with the slot of the same name plus _data: the latter
 * fills a table, and the former runs once per row and reads its cells by column name. A renamed
 * slot or column therefore has to change on both sides. The format and rounded tables share
 * several amounts, so text and number are held to the same rounding.
 */
#include "format/currencies.h"
#include "format/currency_formatter.h"

#include <QTest>
#include <cmath>
#include <limits>

class TestCurrencyFormatter : public QObject {
    Q_OBJECT

private slots:
    void formatsTheFrenchWay_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        // U+202F inside numbers, U+0020 before the currency.
        const auto row = [](const char* name, const char* currency, double amount, const char16_t* expected) {
            // The currency goes through fromUtf8 because symbols such as € take several bytes in a
            // narrow string literal.
            QTest::newRow(name) << QString::fromUtf8(currency) << amount << QString::fromUtf16(expected);
        };
        row("Ar rounds half up", "Ar", 1234567.5, u"1\u202F234\u202F568 Ar");
        row("euro two decimals", "€", 1234567.5, u"1\u202F234\u202F567,50 €");
        row("dollar negative", "$", -1500, u"-1\u202F500,00 $");
        row("FCFA zero", "FCFA", 0, u"0 FCFA");
        // Ar, FCFA and DT are written in whole units; the other symbols here get two decimals.
        row("DT drops decimals", "DT", 12.345, u"12 DT");
        row("pound half", "£", 0.5, u"0,50 £");
        row("Ar half away from zero", "Ar", 0.5, u"1 Ar");
        // Rounding has to come before grouping: -999.6 becomes -1000, which then needs a thousands
        // separator that the unrounded digits would not.
        row("Ar negative carry", "Ar", -999.6, u"-1\u202F000 Ar");
        row("lower-case ar is not Ar", "ar", 1000, u"1\u202F000,00 ar");
        row("euro carry into thousands", "€", 999.999, u"1\u202F000,00 €");
        row("Ar 2.5", "Ar", 2.5, u"3 Ar");
        // The separating space stays even when there is no symbol to follow it, and the amount
        // gets the default two decimals.
        row("empty currency", "", 1500, u"1\u202F500,00 ");
        row("not a number", "Ar", std::numeric_limits<double>::quiet_NaN(), u"NaN Ar");
        row("infinity", "Ar", std::numeric_limits<double>::infinity(), u"\u221E Ar");
        // Non-finite amounts take neither decimals nor grouping, even for a currency with cents,
        // but infinity keeps its sign.
        row("negative infinity", "€", -std::numeric_limits<double>::infinity(), u"-\u221E €");
        // What rounds to zero has no sign: 0.30 − 0.10 − 0.20 is −2.8e-17.
        row("euro: a tiny negative is 0,00", "€", 0.3 - 0.1 - 0.2, u"0,00 €");
        row("Ar: -0.4 is 0", "Ar", -0.4, u"0 Ar");
        row("euro: -0.005 keeps its sign", "€", -0.005, u"-0,01 €");
    }

    // Signs, colours and overruns are decided on the amount as written.
    void roundsAsItWrites_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rounded");
        QTest::newRow("euro: a tiny negative is zero") << "€" << 0.3 - 0.1 - 0.2 << 0.0;
        // The sum is 0.30000000000000004 in binary floating point, and QCOMPARE compares doubles
        // with a small relative tolerance.
        QTest::newRow("euro: 0.1 + 0.2 is 0.3") << "€" << 0.1 + 0.2 << 0.3;
        QTest::newRow("euro: half a cent away from zero") << "€" << -0.005 << -0.01;
        QTest::newRow("Ar: whole units") << "Ar" << 1499.5 << 1500.0;
        QTest::newRow("Ar: -0.4 is zero") << "Ar" << -0.4 << 0.0;
        QTest::newRow("infinity stays")
            << "Ar" << std::numeric_limits<double>::infinity() << std::numeric_limits<double>::infinity();
    }

    void roundsAsItWrites() {
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(double, rounded);
        const double result = CurrencyFormatter::rounded(currency, amount);
        QCOMPARE(result, rounded);
        // Negative zero compares equal to 0.0, so QCOMPARE alone would accept it. A sign bit is
        // allowed only on a result below zero: -0.4 Ar has to give 0.0, not -0.0.
        QVERIFY(!std::signbit(result) || result < 0);
    }

    void currencyNames_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("label");
        QTest::newRow("ariary") << "Ar"
                                << "Ar (Ariary malgache)";
        QTest::newRow("euro") << "€"
                              << "€ (Euro)";
        QTest::newRow("dollar") << "$"
                                << "$ (Dollar)";
        QTest::newRow("another: the symbol alone") << "FCFA"
                                                   << "FCFA";
        // The lookup is an exact match, so "ar" falls back to the bare symbol like an unlisted
        // currency.
        QTest::newRow("case matters") << "ar"
                                      << "ar";
    }

    void currencyNames() {
        QFETCH(QString, currency);
        QTEST(Currencies::label(currency), "label");
    }

    void formatsTheFrenchWay() {
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(CurrencyFormatter::format(currency, amount), expected);
    }
};

QTEST_GUILESS_MAIN(TestCurrencyFormatter)
#include "tst_currency_formatter.moc"
