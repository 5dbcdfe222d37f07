#include "core/currency_formatter.h"

#include <QTest>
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
            QTest::newRow(name) << QString::fromUtf8(currency) << amount << QString::fromUtf16(expected);
        };
        row("Ar rounds half up", "Ar", 1234567.5, u"1\u202F234\u202F568 Ar");
        row("euro two decimals", "€", 1234567.5, u"1\u202F234\u202F567,50 €");
        row("dollar negative", "$", -1500, u"-1\u202F500,00 $");
        row("FCFA zero", "FCFA", 0, u"0 FCFA");
        row("DT drops decimals", "DT", 12.345, u"12 DT");
        row("pound half", "£", 0.5, u"0,50 £");
        row("Ar half away from zero", "Ar", 0.5, u"1 Ar");
        row("Ar negative carry", "Ar", -999.6, u"-1\u202F000 Ar");
        row("lower-case ar is not Ar", "ar", 1000, u"1\u202F000,00 ar");
        row("euro carry into thousands", "€", 999.999, u"1\u202F000,00 €");
        row("Ar 2.5", "Ar", 2.5, u"3 Ar");
        row("empty currency", "", 1500, u"1\u202F500,00 ");
        row("not a number", "Ar", std::numeric_limits<double>::quiet_NaN(), u"NaN Ar");
        row("infinity", "Ar", std::numeric_limits<double>::infinity(), u"\u221E Ar");
        row("negative infinity", "€", -std::numeric_limits<double>::infinity(), u"-\u221E €");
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
