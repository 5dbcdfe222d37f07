/*
 * Logs in from chosen loopback addresses and judges by the status: 401 for a failure, 429 once
 * throttled, 200 for success. The loops take their lengths from the constants in login_throttle.h
 * and so follow a change of the limits. Server, accounts and the login_failures table are shared
 * by all tests, so each test uses source addresses of its own; a new test needs unused ones, or it
 * inherits failures.
 */
#include "auth/login_throttle.h"
#include "fixture.h"
#include "raw_http.h"

#include <QtTest>

// Failed logins are throttled per e-mail and client address, and per address across e-mails;
// each client below has an address of its own in 127.0.0.0/8.
class ThrottleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void strangerCannotLockTheOwnerOut();
    void oneAddressTryingManyAccountsIsThrottled();
    void expiredFailuresAreForgotten();
    void forwardedForIsBelievedOnlyFromTrustedProxy();

private:
    Fixture m_fixture;
};

namespace {
const QString password = "the owner's password";
}

void ThrottleTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // The address the last test logs in from; forwarded headers from the other addresses must
    // carry no weight.
    const QString failure = m_fixture.start({"--trusted-proxy", "127.0.0.8"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(m_fixture.client()->registerUser("victim@example.org", password).status, 201);
    QCOMPARE(m_fixture.client()->registerUser("other@example.org", password).status, 201);
}

void ThrottleTest::strangerCannotLockTheOwnerOut() {
    const QUrl url = m_fixture.server().baseUrl();
    const QHostAddress stranger("127.0.0.2");
    // The failure that reaches the limit is still answered 401; only the attempt after it gets
    // 429.
    for (int attempt = 0; attempt < maxFailuresPerAccount; ++attempt)
        QCOMPARE(loginFrom(url, stranger, "victim@example.org", "guess"), 401);
    // The right password is refused too, so an address over the limit cannot learn whether its
    // guess was correct.
    QCOMPARE(loginFrom(url, stranger, "victim@example.org", password), 429);
    QCOMPARE(loginFrom(url, QHostAddress("127.0.0.3"), "victim@example.org", password), 200);
}

void ThrottleTest::oneAddressTryingManyAccountsIsThrottled() {
    const QUrl url = m_fixture.server().baseUrl();
    const QHostAddress sprayer("127.0.0.4");
    // Each attempt names a different account, so no pair of account and address fails more than
    // once; only the count per address can lead to the 429 below. These accounts were never
    // registered, yet the answer is the same 401 as for a wrong password.
    for (int account = 0; account < maxFailuresPerAddress; ++account)
        QCOMPARE(loginFrom(url, sprayer, QString("user%1@example.org").arg(account), "guess"), 401);
    QCOMPARE(loginFrom(url, sprayer, "other@example.org", password), 429);
    QCOMPARE(loginFrom(url, QHostAddress("127.0.0.5"), "other@example.org", password), 200);
}

void ThrottleTest::expiredFailuresAreForgotten() {
    const QUrl url = m_fixture.server().baseUrl();
    const QHostAddress stranger("127.0.0.7");
    for (int attempt = 0; attempt < maxFailuresPerAccount; ++attempt)
        QCOMPARE(loginFrom(url, stranger, "victim@example.org", "guess"), 401);
    QCOMPARE(loginFrom(url, stranger, "victim@example.org", password), 429);
    // Moves the recorded failures one second beyond the window instead of waiting for it to pass.
    // There is no WHERE clause, so rows left by earlier tests age as well, which the count at the
    // end relies on.
    const QString aged = m_fixture.database().exec(
        QString("UPDATE login_failures SET failed_ms = failed_ms - %1").arg(throttleWindowMs + 1000));
    QVERIFY2(aged.isEmpty(), qPrintable(aged));
    QCOMPARE(loginFrom(url, stranger, "victim@example.org", password), 200);

    // The next failure, from anywhere, deletes every expired row: the table stays bounded.
    QCOMPARE(loginFrom(url, QHostAddress("127.0.0.6"), "victim@example.org", "guess"), 401);
    // The one row left is the failure just made from 127.0.0.6.
    QCOMPARE(m_fixture.database().value("SELECT COUNT(*) FROM login_failures").toInt(), 1);
}

void ThrottleTest::forwardedForIsBelievedOnlyFromTrustedProxy() {
    const QUrl url = m_fixture.server().baseUrl();
    const QHostAddress proxy("127.0.0.8");
    // A complete raw header line, so it has to bring its own line ending.
    const QByteArray stranger = "X-Forwarded-For: 203.0.113.5\r\n";
    for (int attempt = 0; attempt < maxFailuresPerAccount; ++attempt)
        QCOMPARE(loginFrom(url, proxy, "other@example.org", "guess", stranger), 401);
    QCOMPARE(loginFrom(url, proxy, "other@example.org", password, stranger), 429);
    // The owner behind the same proxy; the proxy appends the address it saw to what was sent.
    QCOMPARE(loginFrom(url, proxy, "other@example.org", password,
                       "X-Forwarded-For: 203.0.113.5, 198.51.100.7\r\n"),
             200);

    // A client that is no proxy cannot spread its failures over addresses it names itself.
    const QHostAddress direct("127.0.0.9");
    for (int attempt = 0; attempt < maxFailuresPerAccount; ++attempt)
        QCOMPARE(loginFrom(url, direct, "other@example.org", "guess",
                           QString("X-Forwarded-For: 203.0.113.%1\r\n").arg(10 + attempt).toLatin1()),
                 401);
    QCOMPARE(loginFrom(url, direct, "other@example.org", password, "X-Forwarded-For: 203.0.113.99\r\n"), 429);
}

QTEST_GUILESS_MAIN(ThrottleTest)
#include "tst_throttle.moc"
