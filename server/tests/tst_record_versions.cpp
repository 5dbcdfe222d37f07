/*
 * Drives a real server over HTTP, started once for the class and shared by all rows, each of which
 * signs up a user of its own. One test takes a record through versions 1 to 4 with two clients on
 * the same account, checking after each step the status, the ETag and what is stored. The other
 * sends different forms of If-Match against a fresh record at version 1. After each row the
 * exchanges are also held against the OpenAPI document.
 */
#include "fixture.h"

#include <QtTest>

// Transactions and budgets carry a version that every update increments, sent as a strong ETag; PUT
// and DELETE with an If-Match naming an older version are 412 with the record as it is now, and
// change nothing.
class RecordVersionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void staleEditIsRefusedWithTheCurrentRecord_data();
    void staleEditIsRefusedWithTheCurrentRecord();
    void ifMatchForms_data();
    void ifMatchForms();

private:
    Fixture m_fixture;
};

namespace {

// The tag goes out exactly as given, so the caller supplies the quotes that belong to an ETag:
// version 2 is "\"2\"". That also lets a test send malformed tags.
Headers ifMatch(const QByteArray& tag) {
    return {{"If-Match", tag}};
}

} // namespace

void RecordVersionsTest::initTestCase() {
    // A skip in initTestCase skips every test of the class, so none of them runs without a started
    // server.
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Qt Test calls this after every data row, so a violation is reported even when all the checks of
// the row itself passed.
void RecordVersionsTest::cleanup() {
    const QStringList violations = m_fixture.server().contractViolations();
    QVERIFY2(violations.isEmpty(), qPrintable("against the OpenAPI document:\n" + violations.join('\n')));
}

void RecordVersionsTest::staleEditIsRefusedWithTheCurrentRecord_data() {
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QJsonObject>("created");
    // Two sessions' edits of one record, each changing another member.
    QTest::addColumn<QString>("firstMember");
    // QJsonValue lets one column hold numbers and strings, as "amount" and "observation" need.
    QTest::addColumn<QJsonValue>("firstValue");
    QTest::addColumn<QString>("secondMember");
    QTest::addColumn<QJsonValue>("secondValue");
    QTest::newRow("transaction") << "/transactions/"
                                 << transactionBody("Courses", 45000.0, "2026-12-14T09:30:00.000") << "amount"
                                 << QJsonValue(52500.0) << "observation" << QJsonValue("avec les fruits");
    QTest::newRow("budget") << "/budgets/" << budgetBody("Carburant", 60000.0, "Mois") << "limit"
                            << QJsonValue(80000.0) << "unit" << QJsonValue("litre");
}

void RecordVersionsTest::staleEditIsRefusedWithTheCurrentRecord() {
    QFETCH(QString, collection);
    QFETCH(QJsonObject, created);
    QFETCH(QString, firstMember);
    QFETCH(QJsonValue, firstValue);
    QFETCH(QString, secondMember);
    QFETCH(QJsonValue, secondValue);
    auto first = m_fixture.client();
    QVERIFY(first->signUp(QString("%1@example.org").arg(QTest::currentDataTag())));
    // Taking over the token instead of signing in makes this a second session of the same user, so
    // a refusal below can only come from the version and not from ownership.
    ApiClient second(m_fixture.server().baseUrl());
    second.setToken(first->token());

    const Reply made = first->post(collection, created);
    QCOMPARE(made.status, 201);
    QCOMPARE(made.header("ETag"), QByteArray("\"1\""));
    const QString path = collection + QString::number(made.object().value("id").toInteger());
    const Reply read = second.get(path);
    QCOMPARE(read.header("ETag"), QByteArray("\"1\""));
    // Lists carry versions when asked, and only then.
    const Reply listed = first->send("GET", collection, {}, {}, {{"Prefer", "versions"}});
    QCOMPARE(listed.array().at(0).toObject().value("version").toInteger(), 1);
    QVERIFY(!first->get(collection).array().at(0).toObject().contains("version"));
    // Counted after the creation, so that only the edits below can add to it.
    const qsizetype journalBefore = first->get("/history/").array().size();

    QJsonObject firstEdit = created;
    firstEdit[firstMember] = firstValue;
    // Names version 1 while the record is at version 1, so it applies and moves the record on to
    // 2.
    const Reply updated = first->sendJson("PUT", path, firstEdit, ifMatch(made.header("ETag")));
    QCOMPARE(updated.status, 200);
    QCOMPARE(updated.header("ETag"), QByteArray("\"2\""));

    // The second session still holds version 1.
    QJsonObject secondEdit = created;
    secondEdit[secondMember] = secondValue;
    // Both verbs send the tag read at version 1 while the record is at 2. DELETE comes second, so
    // the checks after the loop also show that the record outlived it.
    for (const QByteArray& verb : {QByteArray("PUT"), QByteArray("DELETE")}) {
        const Reply refused = verb == "PUT"
                                  ? second.sendJson(verb, path, secondEdit, ifMatch(read.header("ETag")))
                                  : second.send(verb, path, {}, {}, ifMatch(read.header("ETag")));
        QCOMPARE(refused.status, 412);
        QCOMPARE(refused.header("ETag"), QByteArray("\"2\""));
        QCOMPARE(refused.object().value(firstMember), firstValue);
        // The 412 body equals a GET byte for byte, so a client can take the current record from
        // the refusal without asking again.
        QCOMPARE(refused.body, first->get(path).body);
    }
    QCOMPARE(second.get(path).body, first->get(path).body);
    QCOMPARE(second.get(path).object().value(firstMember), firstValue);
    // One entry more, for the first session's update; the refused PUT and DELETE left no trace in
    // the journal.
    QCOMPARE(first->get("/history/").array().size(), journalBefore + 1);

    // Having seen the current record, the second session keeps the first's change and adds its own.
    secondEdit[firstMember] = firstValue;
    // The PUT carries the whole record. Had the first session's value not been copied in, the
    // transaction row would send the old amount of 45000 over the stored 52500, this time under a
    // matching tag.
    const Reply merged = second.sendJson("PUT", path, secondEdit, ifMatch("\"2\""));
    QCOMPARE(merged.status, 200);
    const QJsonObject stored = first->get(path).object();
    QCOMPARE(stored.value(firstMember), firstValue);
    QCOMPARE(stored.value(secondMember), secondValue);
    QCOMPARE(first->get(path).header("ETag"), QByteArray("\"3\""));

    // Without If-Match an update applies whatever the version, as it always did, and still counts.
    const Reply unconditional = second.put(path, created);
    QCOMPARE(unconditional.status, 200);
    QCOMPARE(unconditional.header("ETag"), QByteArray("\"4\""));
    // Three updates have brought version 1 to 4; a delete that names the current version goes
    // through.
    QCOMPARE(second.send("DELETE", path, {}, {}, ifMatch("\"4\"")).status, 204);
    QCOMPARE(first->get(path).status, 404);
}

// Each row sends its header with a PUT to a new record, whose version is 1.
void RecordVersionsTest::ifMatchForms_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("status");
    QTest::newRow("current") << QByteArray("\"1\"") << 200;
    QTest::newRow("any") << QByteArray("*") << 200;
    // One match in the list is enough: "7" names no version of this record, "1" does.
    QTest::newRow("one of a list") << QByteArray("\"7\", \"1\"") << 200;
    // If-Match compares strongly in HTTP, so a weak tag fails even with the right number.
    QTest::newRow("weak never matches") << QByteArray("W/\"1\"") << 412;
    // The quotes are part of the tag; a bare 1 is not taken for version 1.
    QTest::newRow("unquoted") << QByteArray("1") << 412;
    QTest::newRow("another version") << QByteArray("\"2\"") << 412;
}

void RecordVersionsTest::ifMatchForms() {
    QFETCH(QByteArray, header);
    QFETCH(int, status);
    auto client = m_fixture.client();
    QVERIFY(
        client->signUp(QString("if-match-%1@example.org").arg(QTest::currentDataTag()).replace(' ', '-')));
    const QJsonObject body = transactionBody("Courses", 45000.0, "2026-12-14T09:30:00.000");
    const qint64 id = client->post("/transactions/", body).object().value("id").toInteger();
    // The PUT repeats the body of the creation, so the outcome hangs on the header alone and not
    // on what is edited.
    QCOMPARE(client->sendJson("PUT", QString("/transactions/%1").arg(id), body, ifMatch(header)).status,
             status);
}

QTEST_GUILESS_MAIN(RecordVersionsTest)
#include "tst_record_versions.moc"
