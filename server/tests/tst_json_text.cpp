/*
 * Compares appendJsonNumber and appendJsonString with QJsonDocument, value by value, so that text
 * built by hand stays byte for byte what Qt would write.
 */
#include "http/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The list replies are written by hand; their text must be the one QJsonDocument writes, which
// the replies had before and the clients were tested against.
class JsonTextTest : public QObject {
    Q_OBJECT

private slots:
    void numbersAsQtWritesThem_data();
    void numbersAsQtWritesThem();
    void stringsAsQtWritesThem_data();
    void stringsAsQtWritesThem();
};

namespace {

// The value is wrapped in an array to make a document, and the two brackets are cut off again:
// 12.5 becomes [12.5], then 12.5.
QByteArray asQtWritesIt(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

void JsonTextTest::numbersAsQtWritesThem_data() {
    QTest::addColumn<double>("number");
    // Among the values are both zeros, the smallest positive double and whole numbers around 2^53
    // = 9007199254740992, above which not every integer has a double. Seventeen digits keep the
    // row names distinct.
    for (const double number : {0.0, -0.0, 30.0, 12.5, -4.25, 0.1, 1e-7, 5e-324, 1e14, 999999999999999.0,
                                9007199254740992.0, 9007199254740994.0, 1e16, 123456789.123, 1e300})
        QTest::addRow("%.17g", number) << number;
}

void JsonTextTest::numbersAsQtWritesThem() {
    QFETCH(double, number);
    QByteArray mine;
    appendJsonNumber(mine, number);
    QCOMPARE(mine, asQtWritesIt(number));
}

void JsonTextTest::stringsAsQtWritesThem_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QString("Courses");
    QTest::newRow("quote and backslash") << QString("a \"b\" \\ c");
    QTest::newRow("line layout") << QString("ligne 1\n\tligne 2\r\b\f");
    // The z ends the escape \x01, which would otherwise take in hexadecimal digits that follow.
    QTest::newRow("other control characters") << QString("a\x01z\x1f\x7f");
    QTest::newRow("beyond ASCII") << QString::fromUtf8("Été ✓ 😀 \u2028");
    QTest::newRow("empty") << QString("");
}

void JsonTextTest::stringsAsQtWritesThem() {
    QFETCH(QString, text);
    QByteArray mine;
    appendJsonString(mine, text);
    QCOMPARE(mine, asQtWritesIt(text));
}

QTEST_GUILESS_MAIN(JsonTextTest)
#include "tst_json_text.moc"
