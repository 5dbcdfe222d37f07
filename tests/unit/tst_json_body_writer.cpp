/*
 * Pins the exact bytes of a request body: chained add() calls build one object, bytes() returns
 * it, and numberText() is checked alone for the number forms. Comparing bytes matters because
 * parsing would hide member order and the trailing ".0".
 */
#include "json/json_body_writer.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <stdexcept>

class TestJsonBodyWriter : public QObject {
    Q_OBJECT

private slots:
    void membersKeepTheirOrder() {
        // The names are out of alphabetical order, so a writer that sorted them would fail. A null
        // QString is written as "", not as null.
        const QByteArray body = JsonBodyWriter()
                                    .add("zeta", "a \"quoted\" text\n")
                                    .add("alpha", 1500.0)
                                    .add("mid", false)
                                    .add("é", QString())
                                    .bytes();
        QCOMPARE(
            body,
            QByteArray("{\"zeta\":\"a \\\"quoted\\\" text\\n\",\"alpha\":1500.0,\"mid\":false,\"é\":\"\"}"));
    }

    void emptyObject() { QCOMPARE(JsonBodyWriter().bytes(), QByteArray("{}")); }

    void numbersAreWrittenAsReals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 1500.0 << QByteArray("1500.0");
        QTest::newRow("zero") << 0.0 << QByteArray("0.0");
        QTest::newRow("negative whole") << -20.0 << QByteArray("-20.0");
        QTest::newRow("fraction") << 1500.5 << QByteArray("1500.5");
        QTest::newRow("shortest round trip") << 0.1 << QByteArray("0.1");
        QTest::newRow("tiny") << 1e-7 << QByteArray("0.0000001");
        QTest::newRow("large whole") << 123456789012.0 << QByteArray("123456789012.0");
        // Below this size whole numbers are spelled out with ".0"; here the exponent form takes
        // over without it.
        QTest::newRow("exponent from 1e21") << 1e21 << QByteArray("1e+21");
    }

    void numbersAreWrittenAsReals() {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(JsonBodyWriter::numberText(value), text);
        // The text must read back as the very same double, not merely a close one.
        QCOMPARE(std::stod(text.toStdString()), value);
    }

    void nonFiniteNumbersAreRefused() {
        // JSON has no spelling for NaN or infinity, so add() itself throws.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, JsonBodyWriter().add("a", std::nan("")));
        QVERIFY_THROWS_EXCEPTION(std::domain_error,
                                 JsonBodyWriter().add("a", std::numeric_limits<double>::infinity()));
    }
};

QTEST_GUILESS_MAIN(TestJsonBodyWriter)
#include "tst_json_body_writer.moc"
