/*
 * Starts two server processes on the same database and checks that what goes in through one is
 * seen through the other: a session, transactions, budget figures, the journal and the count of
 * failed logins. The tests depend on their order: the first signs a user up and gives both clients
 * the same token, the next ones use these clients, and the last ends the session, after which
 * neither can read.
 */
#include "fixture.h"
#include "raw_http.h"

#include <QtTest>

// The server keeps no state of its own: two instances on one database behave as one server.
class InstancesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionStartedOnOneWorksOnTheOther();
    void concurrentWritesThroughBothAreReadByEither();
    void throttlingAndLogoutHoldAcrossInstances();

private:
    Fixture m_fixture; // the first instance and the database
    ServerProcess m_second;
    // Both clients are set by sessionStartedOnOneWorksOnTheOther(); the later tests check them
    // first, so they fail cleanly when run alone.
    std::unique_ptr<ApiClient> m_first;
    std::unique_ptr<ApiClient> m_other;
};

void InstancesTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = m_second.start(m_fixture.database().location());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // With one address for both, every test would talk to a single server and prove nothing.
    QVERIFY(m_fixture.server().baseUrl() != m_second.baseUrl());
}

void InstancesTest::sessionStartedOnOneWorksOnTheOther() {
    m_first = m_fixture.client();
    QVERIFY(m_first->signUp("shared@example.org"));
    m_other = std::make_unique<ApiClient>(m_second.baseUrl());
    // The second instance never saw the sign-up; it can only know this token through the database.
    m_other->setToken(m_first->token());
    const Reply me = m_other->get("/auth/me");
    QCOMPARE(me.status, 200);
    QCOMPARE(me.object().value("email").toString(), QString("shared@example.org"));
}

void InstancesTest::concurrentWritesThroughBothAreReadByEither() {
    QVERIFY(m_first && m_other);
    const QString date = clientDate(QDateTime::currentDateTime());
    // Requests are started without waiting for a reply, so writes for one user overlap on both
    // instances.
    QList<QNetworkReply*> inFlight;
    for (int i = 0; i < 60; ++i) {
        ApiClient& through = i % 2 == 0 ? *m_first : *m_other;
        const QJsonObject body = transactionBody(QString("Achat %1").arg(i), 10.0, date);
        inFlight.append(
            through.start("POST", "/transactions/", QJsonDocument(body).toJson(), "application/json"));
    }
    // The budgets are made while their purchases are being written. Each names a designation
    // bought once for 10, so 10 must be used whichever of the two is stored first.
    inFlight.append(m_first->start("POST", "/budgets/",
                                   QJsonDocument(budgetBody("Achat 0", 50.0, "Mois")).toJson(),
                                   "application/json"));
    inFlight.append(m_other->start("POST", "/budgets/",
                                   QJsonDocument(budgetBody("Achat 1", 50.0, "Mois")).toJson(),
                                   "application/json"));
    QSet<qint64> ids;
    for (QNetworkReply* reply : inFlight) {
        const Reply done = ApiClient::finish(reply);
        QCOMPARE(done.status, 201);
        ids.insert(done.object().value("id").toInteger());
    }

    for (ApiClient* reader : {m_first.get(), m_other.get()}) {
        const QJsonArray stored = everyTransaction(*reader);
        QCOMPARE(stored.size(), 60);
        const QJsonArray budgets = reader->get("/budgets/").array();
        QCOMPARE(budgets.size(), 2);
        for (const QJsonValue& budget : budgets)
            QCOMPARE(budget.toObject().value("used").toDouble(), 10.0);
        const QJsonArray journal = reader->get("/history/").array();
        // 60 transactions and 2 budgets, one entry each: none is lost or written twice.
        QCOMPARE(journal.size(), 62);
        QCOMPARE(journal, m_first->get("/history/").array());
    }
}

void InstancesTest::throttlingAndLogoutHoldAcrossInstances() {
    QVERIFY(m_first && m_other);
    const QHostAddress stranger("127.0.0.2");
    // Attempts 0, 2 and 4 go to the first instance, 1 and 3 to the second. Neither sees five
    // failures by itself; only a shared count reaches the limit.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QUrl through = attempt % 2 == 0 ? m_fixture.server().baseUrl() : m_second.baseUrl();
        QCOMPARE(loginFrom(through, stranger, "shared@example.org", "guess"), 401);
    }
    QCOMPARE(loginFrom(m_second.baseUrl(), stranger, "shared@example.org", "correct horse battery"), 429);
    QCOMPARE(loginFrom(m_fixture.server().baseUrl(), stranger, "shared@example.org", "correct horse battery"),
             429);

    // Logging out through the first instance must also end the session on the second, which would
    // fail if it remembered tokens by itself.
    QCOMPARE(m_first->send("POST", "/auth/logout", {}, {}).status, 204);
    QCOMPARE(m_other->get("/auth/me").status, 401);
}

QTEST_GUILESS_MAIN(InstancesTest)
#include "tst_instances.moc"
