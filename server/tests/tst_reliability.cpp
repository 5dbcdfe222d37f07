/*
 * Each test writes through the HTTP interface, waits for the answers, then reads everything back
 * and compares exact counts and sums. One test has 200 creations in flight at once; the other
 * kills the server and starts it again on the same Fixture. A new Fixture before each test keeps
 * the expected totals free of other tests' data.
 */
#include "fixture.h"

#include <QtTest>

// Writes that were acknowledged are all there: under concurrent load, and after the server
// process is killed without warning.
class ReliabilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void concurrentCreatesAllLand();
    void acknowledgedWritesSurviveKill();

private:
    std::unique_ptr<Fixture> m_fixture;
};

void ReliabilityTest::init() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // The new Fixture is constructed before the assignment destroys the previous test's one;
    // start() is called only after that.
    m_fixture = std::make_unique<Fixture>();
    const QString failure = m_fixture->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void ReliabilityTest::concurrentCreatesAllLand() {
    auto client = m_fixture->client();
    QVERIFY(client->signUp("busy@example.org"));
    const QString date = clientDate(QDateTime::currentDateTime());
    QList<QNetworkReply*> inFlight;
    for (int i = 0; i < 200; ++i) {
        // Amounts run from 1 to 200, so a lost or doubled record changes the sum as well as the
        // count.
        const QJsonObject body = transactionBody(QString("Achat %1").arg(i), i + 1.0, date);
        // The reply is only collected here; waiting for each one would send the creations one
        // after another.
        inFlight.append(
            client->start("POST", "/transactions/", QJsonDocument(body).toJson(), "application/json"));
    }
    QSet<qint64> ids;
    for (QNetworkReply* reply : inFlight) {
        const Reply done = ApiClient::finish(reply);
        QCOMPARE(done.status, 201);
        ids.insert(done.object().value("id").toInteger());
    }
    // A set drops duplicates, so 200 entries mean that no two creations were given the same id.
    QCOMPARE(ids.size(), 200);

    const QJsonArray stored = everyTransaction(*client);
    QCOMPARE(stored.size(), 200);
    double total = 0.0;
    for (const QJsonValue& record : stored)
        total += record.toObject().value("amount").toDouble();
    // The sum is 20100. Whole numbers of this size are exact in a double, so the order of adding
    // does not matter.
    QCOMPARE(total, 200.0 * 201.0 / 2.0);

    const QJsonArray journal = client->get("/history/").array();
    QCOMPARE(journal.size(), 200);
    for (const QJsonValue& entry : journal)
        QCOMPARE(entry.toObject().value("action_type").toString(), QString("CREATE_TRANSACTION"));
}

void ReliabilityTest::acknowledgedWritesSurviveKill() {
    auto client = m_fixture->client();
    QVERIFY(client->signUp("crash@example.org"));
    const QString date = clientDate(QDateTime::currentDateTime());
    for (int i = 0; i < 30; ++i)
        QCOMPARE(client->post("/transactions/", transactionBody("Avant", 1.0, date)).status, 201);
    QCOMPARE(client->post("/budgets/", budgetBody("Avant", 30.0, "Mois")).status, 201);
    const qint64 last =
        client->post("/transactions/", transactionBody("Dernier", 2.0, date)).object()["id"].toInteger();

    // Follows the last acknowledgement at once, leaving the server no pause in which to finish
    // writing.
    m_fixture->server().kill();
    const QString failure = m_fixture->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // The token was acknowledged too, so the same session goes on.
    ApiClient again(m_fixture->server().baseUrl());
    again.setToken(client->token());
    // Thirty "Avant" and one "Dernier"; with the budget that makes the 32 journal entries expected
    // below.
    QCOMPARE(everyTransaction(again).size(), 31);
    QCOMPARE(again.get(QString("/transactions/%1").arg(last)).status, 200);
    QCOMPARE(again.get("/budgets/").array().size(), 1);
    // The budget counts the thirty expenses of 1.0 that share its name; "Dernier" with its 2.0
    // stays out.
    QCOMPARE(again.get("/budgets/").array()[0].toObject().value("used").toDouble(), 30.0);
    QCOMPARE(again.get("/history/").array().size(), 32);
}

QTEST_GUILESS_MAIN(ReliabilityTest)
#include "tst_reliability.moc"
