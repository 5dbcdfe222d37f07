/*
 * Checks that a percentage is rounded to a whole number, halves away from zero, and followed by
 * the sign.
 */
#include "format/percent_formatter.h"

#include <QTest>

class TestPercentFormatter : public QObject {
    Q_OBJECT

private slots:
    void wholeNumberThenTheSign_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an exact half goes up") << 12.5 << "13%";
        // 0.145 times 100 lands slightly under 14.5, where plain rounding would give 14.
        QTest::newRow("a half written just below in binary still goes up") << 29.0 / 200.0 * 100.0 << "15%";
        // Limits the tolerance for such halves: a shortfall of 0.01 must still round down.
        QTest::newRow("just below a half goes down") << 12.49 << "12%";
        QTest::newRow("a third") << 100.0 / 3.0 << "33%";
        QTest::newRow("nothing") << 0.0 << "0%";
        QTest::newRow("everything") << 100.0 << "100%";
        QTest::newRow("over a budget") << 245.5 << "246%";
        QTest::newRow("a negative half goes away from zero") << -2.5 << "-3%";
    }

    void wholeNumberThenTheSign() {
        QFETCH(double, percent);
        QTEST(PercentFormatter::format(percent), "expected");
    }
};

QTEST_GUILESS_MAIN(TestPercentFormatter)
#include "tst_percent_formatter.moc"
