/*
 * Sends a running server malformed, oversized or hostile-looking input and checks both the answer
 * and what is left in the database. The bulk is a table: refusedWithoutStoring_data() builds
 * requests, many of them valid but for one detail, and refusedWithoutStoring() sends each and
 * verifies that nothing was stored. These share one Fixture and the account signed up in
 * initTestCase(), whose lists stay empty for the whole run. The other tests sign up further
 * accounts or, for start-up options and logging, launch a second server on the same database.
 */
#include "fixture.h"
#include "raw_http.h"

#include <QtTest>

// Input the server must refuse, or store without interpreting it.
class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs slots in declaration order, and this one expects a single row in users, so it
    // has to stay ahead of the tests that sign up more accounts.
    void refusedWithoutStoring_data();
    void refusedWithoutStoring();
    void sqlLookingTextIsStoredLiterally();
    void largestAmountsAndNoteLayoutAreKept();
    void expiredTokenIsRefused();
    void repeatedFailedLoginsAreThrottled();
    void overflowingTokenLifetimeIsRefusedAtStart();
    void loggedPathsHaveControlCharactersEscaped();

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

// Takes a body the server accepts and changes one member, so a refusal can only be due to that
// member. An undefined value drops the member: ("amount", absent) gives a body with no amount at
// all.
QByteArray transactionWith(const QString& key, const QJsonValue& value) {
    QJsonObject body = transactionBody("Courses", 10.0, "2026-01-02T03:04:05.000");
    if (value.isUndefined())
        body.remove(key);
    else
        body.insert(key, value);
    return json(body);
}

QByteArray budgetWith(const QString& key, const QJsonValue& value) {
    QJsonObject body = budgetBody("Courses", 100.0, "Mois");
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
    // Well formed, but February has no 30th: the calendar is checked, not just the pattern.
    QTest::newRow("impossible date") << QByteArray("POST") << "/transactions/"
                                     << transactionWith("date", "2026-02-30T10:00:00") << own << 422;
    QTest::newRow("negative amount") << QByteArray("POST") << "/transactions/"
                                     << transactionWith("amount", -5) << own << 422;
    QTest::newRow("unknown kind") << QByteArray("POST") << "/transactions/"
                                  << transactionWith("transaction_type", "INCOME") << own << 422;
    // Half an hour past the limit, so a check on whole hours alone would let it through.
    QTest::newRow("date offset beyond +14:00")
        << QByteArray("POST") << "/transactions/" << transactionWith("date", "2026-01-02T03:04:05+14:30")
        << own << 422;
    QTest::newRow("date offset beyond -14:00")
        << QByteArray("POST") << "/transactions/" << transactionWith("date", "2026-01-02T03:04:05-1500")
        << own << 422;
    // In many regular expression dialects $ also matches before a final line feed, so a pattern
    // anchored that way would accept this date.
    QTest::newRow("date ending in a line feed")
        << QByteArray("POST") << "/transactions/" << transactionWith("date", "2026-01-02T03:04:05\n") << own
        << 422;
    // QChar(0) puts a real U+0000 in the middle; a text built from a char pointer would end there
    // and arrive as Cou.
    const QString nul = QStringLiteral("Cou") + QChar(0) + QStringLiteral("rses");
    QTest::newRow("U+0000 in designation")
        << QByteArray("POST") << "/transactions/" << transactionWith("designation", nul) << own << 422;
    // \a is one escape, the bell U+0007, so the text sent is Cou, the bell, then rses.
    QTest::newRow("bell in designation") << QByteArray("POST") << "/transactions/"
                                         << transactionWith("designation", "Cou\arses") << own << 422;
    QTest::newRow("U+0000 in note") << QByteArray("POST") << "/transactions/"
                                    << transactionWith("observation", nul) << own << 422;
    QTest::newRow("escape in note") << QByteArray("POST") << "/transactions/"
                                    << transactionWith("observation", "\x1b[2Kvu") << own << 422;
    QTest::newRow("line feed in budget name")
        << QByteArray("POST") << "/budgets/" << budgetWith("name", "Cou\nrses") << own << 422;
    // One more than 999999999999999, which largestAmountsAndNoteLayoutAreKept() stores
    // successfully, so the two tests pin the limit from both sides.
    QTest::newRow("amount of 1e15") << QByteArray("POST") << "/transactions/"
                                    << transactionWith("amount", 1e15) << own << 422;
    QTest::newRow("amount of 1e308") << QByteArray("POST") << "/transactions/"
                                     << transactionWith("amount", 1e308) << own << 422;
    QTest::newRow("limit of 1e15") << QByteArray("POST") << "/budgets/" << budgetWith("limit", 1e15) << own
                                   << 422;
    QTest::newRow("unit price of -1e300")
        << QByteArray("POST") << "/budgets/" << budgetWith("unit_price", -1e300) << own << 422;
    QTest::newRow("quantity of 2e15")
        << QByteArray("POST") << "/budgets/" << budgetWith("quantity", 2e15) << own << 422;
    QTest::newRow("budget limit as text")
        << QByteArray("POST") << "/budgets/" << json({{"name", "X"}, {"limit", "100"}}) << own << 422;
    QTest::newRow("budget without name")
        << QByteArray("POST") << "/budgets/" << json({{"limit", 100.0}}) << own << 422;
    // The note alone is 70 * 1024 = 71680 characters; 413 rather than 422 shows that the size was
    // the reason.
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
    QTest::newRow("zero-width space in e-mail")
        << QByteArray("POST") << "/auth/register" << registration("email", QString("new\u200b@example.org"))
        << QByteArray() << 422;
    // U+202E reverses the display of what follows it, so the address shown would not be the
    // address stored.
    QTest::newRow("right-to-left override in e-mail")
        << QByteArray("POST") << "/auth/register" << registration("email", QString("new\u202e@example.org"))
        << QByteArray() << 422;
    QTest::newRow("control character in e-mail")
        << QByteArray("POST") << "/auth/register" << registration("email", QString("new\x01@example.org"))
        << QByteArray() << 422;
    QTest::newRow("U+0000 in first name")
        << QByteArray("POST") << "/auth/register" << registration("first_name", nul) << QByteArray() << 422;
    // The 8 + 11 = 19 characters are more than the password that
    // repeatedFailedLoginsAreThrottled() registers, so length cannot be the reason.
    QTest::newRow("U+0000 in password")
        << QByteArray("POST") << "/auth/register" << registration("password", nul + "long enough")
        << QByteArray() << 422;
    QTest::newRow("U+0000 in login e-mail")
        << QByteArray("POST") << "/auth/login" << QByteArray("username=new%00%40example.org&password=x")
        << QByteArray() << 422;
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

    // A separate client, so the row's token does not replace the one m_client needs for the checks
    // below.
    ApiClient caller(m_fixture.server().baseUrl());
    caller.setToken(token == "own" ? m_client->token() : token);
    const QByteArray type = path == "/auth/login" ? "application/x-www-form-urlencoded" : "application/json";
    const Reply reply = caller.send(verb, path, body, body.isEmpty() ? QByteArray() : type);
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.hasDetail(), reply.body.constData());

    // The lists show only what belongs to m_client. A registration would add a user instead, which
    // is why the users table is counted as well.
    QCOMPARE(m_client->get("/transactions/").array().size(), 0);
    QCOMPARE(m_client->get("/budgets/").array().size(), 0);
    QCOMPARE(m_client->get("/history/").array().size(), 0);
    QCOMPARE(m_fixture.database().value("SELECT COUNT(*) FROM users").toInt(), 1);
}

void BadInputTest::sqlLookingTextIsStoredLiterally() {
    auto client = m_fixture.client();
    // Pasted into a quoted SQL value, this name would close the quote and the bracket and start a
    // second statement; passed as a bound value it is plain text.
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

// The largest accepted amounts add up without overflow on either database, and a note keeps its
// line feeds and tabs.
void BadInputTest::largestAmountsAndNoteLayoutAreKept() {
    auto client = m_fixture.client();
    QVERIFY(client->signUp("large@example.org"));
    // Three of these make 2999999999999997, below 2^53 = 9007199254740992, so a double holds the
    // sum exactly.
    const double largest = 999999999999999.0;
    // Dated today so that the expenses fall in the current month, which both the budget window and
    // the last monthly figure cover.
    const QString today = clientDate(QDateTime::currentDateTime());
    QCOMPARE(client->post("/budgets/", budgetBody("Gros", largest, "Mois")).status, 201);
    QJsonObject body = transactionBody("Gros", largest, today);
    body.insert("observation", "ligne 1\n\tligne 2");
    for (int i = 0; i < 3; ++i)
        QCOMPARE(client->post("/transactions/", body).status, 201);
    QCOMPARE(client->get("/transactions/").array()[0].toObject().value("observation").toString(),
             QString("ligne 1\n\tligne 2"));

    const Reply summary = client->get("/analytics/summary");
    QCOMPARE(summary.status, 200);
    QCOMPARE(summary.object().value("expenses").toDouble(), 3 * largest);
    // No income, and an overspent budget sets nothing aside. Were limit minus used, -2 * largest,
    // subtracted as it stands, the result would be -largest.
    QCOMPARE(summary.object().value("real_balance").toDouble(), -3 * largest);
    QCOMPARE(summary.object().value("monthly").toArray().last().toDouble(), 3 * largest);
    const Reply budgets = client->get("/budgets/");
    QCOMPARE(budgets.status, 200);
    QCOMPARE(budgets.array()[0].toObject().value("used").toDouble(), 3 * largest);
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
    // Five wrong guesses are still answered 401; the sixth attempt is the one that gets 429.
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(client->login("target@example.org", "guess " + QString::number(attempt)).status, 401);
    // Refused now even with the right password, and whatever the case of the address.
    const Reply throttled = client->login("TARGET@example.org", password);
    QCOMPARE(throttled.status, 429);
    QVERIFY(throttled.hasDetail());
    // Same client, same machine, different account: the failures count against the e-mail address
    // that was tried, not against whoever is calling.
    QCOMPARE(client->login("bystander@example.org", password).status, 200);
}

void BadInputTest::overflowingTokenLifetimeIsRefusedAtStart() {
    ServerProcess server;
    server.captureErrors();
    // 9223372036854775 times 1000 is 9223372036854775000, 807 below the largest qint64. The
    // product still fits, so a check on the multiplication alone would pass; adding a present-day
    // time in milliseconds is what overflows.
    const QString failure =
        server.start(m_fixture.database().location(), {"--token-lifetime", "9223372036854775"});
    QVERIFY(!failure.isEmpty());
    // start() only reports that no listening line came; the reason is on standard error, which
    // captureErrors() had to be called early to keep.
    QVERIFY(server.readErrorsUntil("token lifetime").contains("token lifetime"));
}

void BadInputTest::loggedPathsHaveControlCharactersEscaped() {
    ServerProcess server;
    server.captureErrors();
    // The child inherits the environment at launch, so the rule must be set before start(). It is
    // removed ahead of the check on failure, since a failing QVERIFY2 returns at once and would
    // leave it set for later servers.
    qputenv("QT_LOGGING_RULES", "mivora.server.request.info=true");
    const QString failure = server.start(m_fixture.database().location());
    qunsetenv("QT_LOGGING_RULES");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    RawConnection connection;
    QVERIFY(connection.open(server.baseUrl()));
    // An escape sequence that would erase the line on a terminal, then a forged entry.
    connection.send("GET /x\x1b[2K\rPOST\x08/auth/login?token=secret HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::optional<RawReply> reply = connection.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, 404);
    const QByteArray log = server.readErrorsUntil("/auth/login");
    // Doubled backslashes are literal ones: ESC is logged as the four characters \x1b, the
    // carriage return as \x0d and the backspace as \x08. The status follows straight after the
    // path because the query, token included, is left out.
    QVERIFY2(log.contains("GET /x\\x1b[2K\\x0dPOST\\x08/auth/login 404"), log.constData());
    QVERIFY(!log.contains("secret"));
}

QTEST_GUILESS_MAIN(BadInputTest)
#include "tst_bad_input.moc"
