#include "fixture.h"

#include <QtTest>

// Password hashing is slow on purpose; a flood of logins must not hold up signed-in users.
class LoginFloodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void signedInRequestsAreServedBetweenHashes();

private:
    Fixture m_fixture;
};

void LoginFloodTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // Two workers and one hash at a time, whatever the machine: the flood queues behind one slot.
    const QString failure = m_fixture.start({"--workers", "2", "--concurrent-hashes", "1"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void LoginFloodTest::signedInRequestsAreServedBetweenHashes() {
    auto user = m_fixture.client();
    QVERIFY(user->signUp("steady@example.org"));

    // Each client opens at most six connections to one host; three of them send 18 logins at once.
    constexpr int logins = 18;
    std::vector<std::unique_ptr<ApiClient>> flooders;
    for (int i = 0; i < 3; ++i)
        flooders.push_back(m_fixture.client());
    QList<QNetworkReply*> inFlight;
    int finished = 0;
    for (int i = 0; i < logins; ++i) {
        const QByteArray form = "username=steady%40example.org&password=correct%20horse%20battery";
        QNetworkReply* reply =
            flooders[size_t(i % 3)]->start("POST", "/auth/login", form, "application/x-www-form-urlencoded");
        QObject::connect(reply, &QNetworkReply::finished, [&finished] { ++finished; });
        inFlight.append(reply);
    }
    // Once a login has come back, the rest are queued at the server, behind the one hash slot.
    QTRY_VERIFY_WITH_TIMEOUT(finished > 0, 120000);

    for (int i = 0; i < 5; ++i)
        QCOMPARE(user->get("/auth/me").status, 200);
    QVERIFY2(finished < logins, "the signed-in requests waited for every login");

    for (QNetworkReply* reply : inFlight)
        QCOMPARE(ApiClient::finish(reply).status, 200);
}

QTEST_GUILESS_MAIN(LoginFloodTest)
#include "tst_login_flood.moc"
