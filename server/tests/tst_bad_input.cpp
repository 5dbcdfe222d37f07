#include "fixture.h"

#include <QtTest>

// Input the server must refuse, or store without interpreting it.
class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWithoutStoring_data();
    void refusedWithoutStoring();
    void sqlLookingTextIsStoredLiterally();
    void expiredTokenIsRefused();
    void repeatedFailedLoginsAreThrottled();

private:
    Fixture m_fixture;
    std::unique_ptr<ApiClient> m_client;
};

void BadInputTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_client = m_fixture.client();
    QVERIFY(m_client->signUp("careful@example.org"));
}

namespace {

QByteArray json(QJsonObject object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray transactionWith(const QString& key, const QJsonValue& value) {
    QJsonObject body = transactionBody("Courses", 10.0, "2026-01-02T03:04:05.000");
    if (value.isUndefined())
        body.remove(key);
    else
        body.insert(key, value);
    return json(body);
}

QByteArray registration(const QString& key, const QJsonValue& value) {
    QJsonObject body{{"email", "new@example.org"},
                     {"password", "long enough password"},
                     {"first_name", "A"},
                     {"last_name", "B"},
                     {"currency", "Ar"}};
    if (value.isUndefined())
        body.remove(key);
    else
        body.insert(key, value);
    return json(body);
}

} // namespace

void BadInputTest::refusedWithoutStoring_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("token"); // "own" for the signed-in user's token
    QTest::addColumn<int>("status");

    const QByteArray own = "own";
    const QJsonValue absent = QJsonValue::Undefined;
    QTest::newRow("malformed JSON") << QByteArray("POST") << "/transactions/"
                                    << QByteArray("{\"designation\": ") << own << 422;
    QTest::newRow("array body") << QByteArray("POST") << "/transactions/" << QByteArray("[1, 2]") << own
                                << 422;
    QTest::newRow("amount as text") << QByteArray("POST") << "/transactions/"
                                    << transactionWith("amount", "10") << own << 422;
    QTest::newRow("designation as number")
        << QByteArray("POST") << "/transactions/" << transactionWith("designation", 5) << own << 422;
    QTest::newRow("isImprevu as text")
        << QByteArray("POST") << "/transactions/" << transactionWith("isImprevu", "true") << own << 422;
    QTest::newRow("missing amount") << QByteArray("POST") << "/transactions/"
                                    << transactionWith("amount", absent) << own << 422;
    QTest::newRow("missing date") << QByteArray("POST") << "/transactions/" << transactionWith("date", absent)
                                  << own << 422;
    QTest::newRow("date not ISO 8601")
        << QByteArray("POST") << "/transactions/" << transactionWith("date", "15/12/2026") << own << 422;
    QTest::newRow("impossible date") << QByteArray("POST") << "/transactions/"
                                     << transactionWith("date", "2026-02-30T10:00:00") << own << 422;
    QTest::newRow("negative amount") << QByteArray("POST") << "/transactions/"
                                     << transactionWith("amount", -5) << own << 422;
    QTest::newRow("unknown kind") << QByteArray("POST") << "/transactions/"
                                  << transactionWith("transaction_type", "INCOME") << own << 422;
    QTest::newRow("budget limit as text")
        << QByteArray("POST") << "/budgets/" << json({{"name", "X"}, {"limit", "100"}}) << own << 422;
    QTest::newRow("budget without name")
        << QByteArray("POST") << "/budgets/" << json({{"limit", 100.0}}) << own << 422;
    QTest::newRow("huge body") << QByteArray("POST") << "/transactions/"
                               << transactionWith("observation", QString(70 * 1024, 'x')) << own << 413;
    QTest::newRow("negative skip") << QByteArray("GET") << "/transactions/?skip=-1" << QByteArray() << own
                                   << 422;
    QTest::newRow("limit not a number")
        << QByteArray("GET") << "/transactions/?limit=ten" << QByteArray() << own << 422;
    QTest::newRow("no token") << QByteArray("POST") << "/transactions/" << transactionWith("amount", 1.0)
                              << QByteArray() << 401;
    QTest::newRow("unknown token") << QByteArray("POST") << "/transactions/" << transactionWith("amount", 1.0)
                                   << QByteArray("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") << 401;
    QTest::newRow("malformed e-mail") << QByteArray("POST") << "/auth/register"
                                      << registration("email", "not-an-address") << QByteArray() << 422;
    QTest::newRow("short password") << QByteArray("POST") << "/auth/register"
                                    << registration("password", "short") << QByteArray() << 422;
    QTest::newRow("missing currency")
        << QByteArray("POST") << "/auth/register" << registration("currency", absent) << QByteArray() << 422;
    QTest::newRow("login without password")
        << QByteArray("POST") << "/auth/login" << QByteArray("username=careful%40example.org") << QByteArray()
        << 422;
}

void BadInputTest::refusedWithoutStoring() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, token);
    QFETCH(int, status);

    ApiClient caller(m_fixture.server().baseUrl());
    caller.setToken(token == "own" ? m_client->token() : token);
    const QByteArray type = path == "/auth/login" ? "application/x-www-form-urlencoded" : "application/json";
    const Reply reply = caller.send(verb, path, body, body.isEmpty() ? QByteArray() : type);
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.hasDetail(), reply.body.constData());

    QCOMPARE(m_client->get("/transactions/").array().size(), 0);
    QCOMPARE(m_client->get("/budgets/").array().size(), 0);
    QCOMPARE(m_client->get("/history/").array().size(), 0);
    // No account was created: the login is refused (401, or 429 once refusals pile up).
    QVERIFY(m_client->login("new@example.org", "long enough password").status != 200);
}

void BadInputTest::sqlLookingTextIsStoredLiterally() {
    auto client = m_fixture.client();
    const QString name = "Robert'); DROP TABLE transactions;--";
    QVERIFY(client->signUp("o'brien+sql@example.org"));
    QJsonObject body = transactionBody(name, 12.0, "2026-01-02T03:04:05.000");
    body.insert("observation", "' OR '1'='1");
    const Reply created = client->post("/transactions/", body);
    QCOMPARE(created.status, 201);
    const QJsonArray stored = client->get("/transactions/").array();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].toObject().value("designation").toString(), name);
    QCOMPARE(stored[0].toObject().value("observation").toString(), QString("' OR '1'='1"));
    QCOMPARE(client->get("/auth/me").object().value("email").toString(), QString("o'brien+sql@example.org"));
    // The other user's data is still there, and still theirs.
    QCOMPARE(m_client->get("/transactions/").status, 200);
    QCOMPARE(m_client->get("/transactions/").array().size(), 0);
}

void BadInputTest::expiredTokenIsRefused() {
    auto client = m_fixture.client();
    QVERIFY(client->signUp("expiring@example.org"));
    QCOMPARE(client->get("/auth/me").status, 200);
    const QString error =
        m_fixture.database().exec("UPDATE tokens SET expires_ms = 1 WHERE user_id = (SELECT id FROM users "
                                  "WHERE email = 'expiring@example.org')");
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const Reply reply = client->get("/auth/me");
    QCOMPARE(reply.status, 401);
    QVERIFY(reply.hasDetail());
    QCOMPARE(m_client->get("/auth/me").status, 200);
}

void BadInputTest::repeatedFailedLoginsAreThrottled() {
    auto client = m_fixture.client();
    const QString password = "the right password";
    QCOMPARE(client->registerUser("target@example.org", password).status, 201);
    QCOMPARE(client->registerUser("bystander@example.org", password).status, 201);
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(client->login("target@example.org", "guess " + QString::number(attempt)).status, 401);
    // Refused now even with the right password, and whatever the case of the address.
    const Reply throttled = client->login("TARGET@example.org", password);
    QCOMPARE(throttled.status, 429);
    QVERIFY(throttled.hasDetail());
    QCOMPARE(client->login("bystander@example.org", password).status, 200);
}

QTEST_GUILESS_MAIN(BadInputTest)
#include "tst_bad_input.moc"
