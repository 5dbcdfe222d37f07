/*
 * Runs two server processes against one database and drives them over HTTP, checking what a create
 * does when the same Idempotency-Key comes again. Each test signs up a user of its own through the
 * first instance, sends keyed creates, then compares status, body and the Idempotent-Replayed
 * header with the rows that were stored. The tests share the fixture and its database, so rows
 * pile up from one to the next and checks count per user, by key or as a difference. Where a state
 * depends on time or on a crash, the test edits the idempotency_keys table directly instead of
 * waiting. The kill test stops and restarts the first instance, so addresses taken from it before
 * that must be read again.
 */
#include "fixture.h"

#include <QtTest>

// A create repeated with its Idempotency-Key writes once: replayed through either of two instances on
// one database, refused with another request, 409 while the first runs, written anew once the key
// expires, and answered after the server was killed.
class IdempotencyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here, and a _data slot feeds the test of the
    // same name. The kill test stands last because it takes down the instance the others sign up
    // through.
    void initTestCase();
    void repeatGetsTheStoredAnswer_data();
    void repeatGetsTheStoredAnswer();
    void keyWithAnotherRequestIs422();
    void malformedKeyIs400_data();
    void malformedKeyIs400();
    void concurrentRepeatsThroughBothInstancesWriteOnce();
    void runningClaimIs409UntilAbandoned();
    void expiredKeyWritesAgain();
    void repeatAfterKillIsAnswered();

private:
    std::unique_ptr<ApiClient> signedUp(const QString& email, const QUrl& through);
    // Rows of a table of the test database, counted by a condition.
    qint64 count(const QString& table, const QString& condition = QStringLiteral("1 = 1"));

    Fixture m_fixture; // the first instance and the database
    // The second instance has no database of its own. Declared after m_fixture, it is destroyed
    // first, while the object that owns the database still exists.
    ServerProcess m_second;
};

namespace {

Headers keyed(const QByteArray& key) {
    return {{"Idempotency-Key", key}};
}

// The password is a parameter so that a test can build two registrations that differ in nothing
// else.
QJsonObject registration(const QString& email, const QString& password) {
    return {{"email", email},
            {"password", password},
            {"first_name", "Rova"},
            {"last_name", "Rakoto"},
            {"currency", "Ar"}};
}

} // namespace

void IdempotencyTest::initTestCase() {
    // QSKIP inside initTestCase skips the whole class, so a machine without a test database
    // reports a skip and not a row of failures.
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // start() returns the reason for a failure, and an empty string means success. The fixture has
    // to come first, because the second server is given the location of its database.
    QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = m_second.start(m_fixture.database().location());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Returns null when the sign-up fails, as QVERIFY cannot be used in a function that returns a
// value. Callers must check the pointer with QVERIFY before using it.
std::unique_ptr<ApiClient> IdempotencyTest::signedUp(const QString& email, const QUrl& through) {
    auto client = std::make_unique<ApiClient>(through);
    return client->signUp(email) ? std::move(client) : nullptr;
}

// Table and condition are pasted into the SQL as text, so pass only names and conditions written
// in the tests. A result that is not a number gives -1, which cannot be mistaken for an empty
// table.
qint64 IdempotencyTest::count(const QString& table, const QString& condition) {
    const QVariant value =
        m_fixture.database().value(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition));
    bool ok = false;
    const qint64 rows = value.toLongLong(&ok);
    return ok ? rows : -1;
}

void IdempotencyTest::repeatGetsTheStoredAnswer_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("table");
    QTest::newRow("transaction") << "/transactions/"
                                 << transactionBody("Salaire", 150000.0, "2026-12-14T09:30:00.000", "entree")
                                 << "transactions";
    QTest::newRow("budget") << "/budgets/" << budgetBody("Carburant", 60000.0, "Mois") << "budgets";
    // Without a key the repeat of a registration is 409: the user is told the account exists.
    QTest::newRow("registration") << "/auth/register"
                                  << registration("repeat@example.org", "long enough password") << "users";
}

void IdempotencyTest::repeatGetsTheStoredAnswer() {
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QString, table);
    auto first =
        signedUp(QString("%1@example.org").arg(QTest::currentDataTag()), m_fixture.server().baseUrl());
    QVERIFY(first);
    ApiClient second(m_second.baseUrl());
    // Keys are kept per user, so the second client must carry the same token for its request to
    // count as a repeat.
    second.setToken(first->token());
    // Counted after the sign-up, which adds a row to users itself. In the registration row only
    // the account named in the body may then raise the count.
    const qint64 before = count(table);

    const Reply created = first->sendJson("POST", path, body, keyed("create-once"));
    QCOMPARE(created.status, 201);
    QVERIFY(created.header("Idempotent-Replayed").isEmpty());
    // The second instance did not handle the original request, so its identical answer has to come
    // from what the two share, the database.
    for (ApiClient* through : {first.get(), &second}) {
        const Reply repeated = through->sendJson("POST", path, body, keyed("create-once"));
        QCOMPARE(repeated.status, 201);
        QCOMPARE(repeated.body, created.body);
        QCOMPARE(repeated.header("Idempotent-Replayed"), QByteArray("true"));
        QCOMPARE(repeated.header("ETag"), created.header("ETag"));
    }
    QCOMPARE(count(table), before + 1);
}

void IdempotencyTest::keyWithAnotherRequestIs422() {
    auto client = signedUp("reused@example.org", m_fixture.server().baseUrl());
    QVERIFY(client);
    const QJsonObject salary = transactionBody("Salaire", 150000.0, "2026-12-14T09:30:00.000", "entree");
    QCOMPARE(client->sendJson("POST", "/transactions/", salary, keyed("k-1")).status, 201);

    QJsonObject changed = salary;
    changed["amount"] = 160000.0;
    QCOMPARE(client->sendJson("POST", "/transactions/", changed, keyed("k-1")).status, 422);
    // The same key on another path is refused as well: the path is part of what makes a request
    // the same, not only the body.
    QCOMPARE(client->sendJson("POST", "/budgets/", budgetBody("Salaire", 10.0, "Mois"), keyed("k-1")).status,
             422);
    // Members in another order are the same request.
    const QByteArray reordered =
        R"({"isImprevu":false,"transaction_type":"entree","amount":150000,)"
        R"("date":"2026-12-14T09:30:00.000","observation":"","designation":"Salaire"})";
    // Sent as raw bytes because QJsonObject keeps its members sorted, so sendJson could not
    // produce another order. The members and values must stay equal to those transactionBody gives
    // for salary; 150000 and 150000.0 are the same number.
    const Reply same = client->send("POST", "/transactions/", reordered, "application/json", keyed("k-1"));
    QCOMPARE(same.status, 201);
    QCOMPARE(same.header("Idempotent-Replayed"), QByteArray("true"));
    QCOMPARE(everyTransaction(*client).size(), 1);
    QCOMPARE(client->get("/budgets/").array().size(), 0);

    // Keys belong to their user.
    auto other = signedUp("reused-too@example.org", m_fixture.server().baseUrl());
    QVERIFY(other);
    // The very body that got 422 for the first user under k-1 is a fresh create here.
    const Reply theirs = other->sendJson("POST", "/transactions/", changed, keyed("k-1"));
    QCOMPARE(theirs.status, 201);
    QVERIFY(theirs.header("Idempotent-Replayed").isEmpty());

    // A registration repeated with another password is another request; the account keeps the first.
    ApiClient anonymous(m_fixture.server().baseUrl());
    const QString email = QStringLiteral("register-twice@example.org");
    const QJsonObject first = registration(email, "first long password");
    QCOMPARE(anonymous.sendJson("POST", "/auth/register", first, keyed("r-1")).status, 201);
    QCOMPARE(
        anonymous
            .sendJson("POST", "/auth/register", registration(email, "second long password"), keyed("r-1"))
            .status,
        422);
    // Logging in with the first password shows that the refused repeat did not overwrite the
    // account.
    QCOMPARE(anonymous.login(email, "first long password").status, 200);
}

void IdempotencyTest::malformedKeyIs400_data() {
    QTest::addColumn<QByteArray>("key");
    // One character more than the longest key accepted, 255, which the end of the test sends.
    QTest::newRow("256 characters") << QByteArray(256, 'k');
    QTest::newRow("a blank inside") << QByteArray("two words");
    QTest::newRow("not ASCII") << QByteArray("cl\xc3\xa9");
}

void IdempotencyTest::malformedKeyIs400() {
    QFETCH(QByteArray, key);
    // The key itself may hold blanks or other bytes unfit for an address, so its hash gives each
    // row a separate user.
    auto client = signedUp(QString("bad-key-%1@example.org").arg(qHash(key)), m_fixture.server().baseUrl());
    QVERIFY(client);
    const Reply refused = client->sendJson(
        "POST", "/transactions/", transactionBody("Courses", 10.0, "2026-12-14T09:30:00.000"), keyed(key));
    QCOMPARE(refused.status, 400);
    QVERIFY(refused.hasDetail());
    // The body was valid, so an empty list shows that the key is checked before anything is
    // written.
    QCOMPARE(everyTransaction(*client).size(), 0);
    // 255 visible characters are a key.
    QCOMPARE(client
                 ->sendJson("POST", "/transactions/",
                            transactionBody("Courses", 10.0, "2026-12-14T09:30:00.000"),
                            keyed(QByteArray(255, '~')))
                 .status,
             201);
}

void IdempotencyTest::concurrentRepeatsThroughBothInstancesWriteOnce() {
    auto first = signedUp("concurrent@example.org", m_fixture.server().baseUrl());
    QVERIFY(first);
    ApiClient second(m_second.baseUrl());
    second.setToken(first->token());
    const QByteArray body =
        QJsonDocument(transactionBody("Courses", 45000.0, "2026-12-14T09:30:00.000")).toJson();
    QList<QNetworkReply*> inFlight;
    // Even turns go through the first instance and odd ones through the second, 20 each. All are
    // started before any is awaited, so that they overlap.
    for (int i = 0; i < 40; ++i)
        inFlight.append((i % 2 == 0 ? *first : second)
                            .start("POST", "/transactions/", body, "application/json", keyed("same-press")));
    QSet<qint64> ids;
    int written = 0;
    for (QNetworkReply* reply : inFlight) {
        const Reply done = ApiClient::finish(reply);
        // How many repeats meet the running request depends on timing, so both statuses are
        // accepted. The exact checks come after the loop.
        QVERIFY2(done.status == 201 || done.status == 409, done.body.constData());
        if (done.status == 201) {
            ids.insert(done.object().value("id").toInteger());
            // A 201 without the replay header is a real write. With one write, 30 replays and 9
            // refusals, written is 1 and ids holds one value, since the replays carry the id of
            // the first.
            written += done.header("Idempotent-Replayed").isEmpty() ? 1 : 0;
        }
    }
    QCOMPARE(written, 1);
    QCOMPARE(ids.size(), 1);
    QCOMPARE(everyTransaction(*first).size(), 1);
}

// A claim without an answer is a request still running, or one whose process died before its write
// committed: repeats are 409 until the claim is old enough to count as abandoned, then one of them
// writes.
void IdempotencyTest::runningClaimIs409UntilAbandoned() {
    auto client = signedUp("running@example.org", m_fixture.server().baseUrl());
    QVERIFY(client);
    const QJsonObject body = transactionBody("Courses", 45000.0, "2026-12-14T09:30:00.000");
    const Reply created = client->sendJson("POST", "/transactions/", body, keyed("in-flight"));
    QCOMPARE(created.status, 201);
    // Back to the state between the claim and the write's commit.
    TestDatabase& database = m_fixture.database();
    QCOMPARE(database.exec(
                 QString("DELETE FROM transactions WHERE id = %1").arg(created.object()["id"].toInteger())),
             QString());
    // Clearing the stored answer while keeping the row leaves a bare claim. The condition names no
    // user, so no other test may use this key.
    QCOMPARE(database.exec("UPDATE idempotency_keys SET status = NULL, body = NULL, headers = NULL "
                           "WHERE idem_key = 'in-flight'"),
             QString());

    const Reply running = client->sendJson("POST", "/transactions/", body, keyed("in-flight"));
    QCOMPARE(running.status, 409);
    QVERIFY(running.hasDetail());
    QCOMPARE(everyTransaction(*client).size(), 0);

    // Ages the claim by 180000 ms instead of waiting. The server's limit for an abandoned claim
    // must not exceed this, or the next request would still get 409.
    QCOMPARE(database.exec("UPDATE idempotency_keys SET created_ms = created_ms - 180000 "
                           "WHERE idem_key = 'in-flight'"),
             QString());
    const Reply takenOver = client->sendJson("POST", "/transactions/", body, keyed("in-flight"));
    QCOMPARE(takenOver.status, 201);
    QVERIFY(takenOver.header("Idempotent-Replayed").isEmpty());
    // The takeover must store its answer under the key again, so the following repeat is a replay
    // and not a third write.
    QCOMPARE(
        client->sendJson("POST", "/transactions/", body, keyed("in-flight")).header("Idempotent-Replayed"),
        QByteArray("true"));
    QCOMPARE(everyTransaction(*client).size(), 1);
}

void IdempotencyTest::expiredKeyWritesAgain() {
    auto client = signedUp("expiry@example.org", m_fixture.server().baseUrl());
    QVERIFY(client);
    const QJsonObject body = budgetBody("Carburant", 60000.0, "Mois");
    QCOMPARE(client->sendJson("POST", "/budgets/", body, keyed("yesterday")).status, 201);
    // 86400001 is 24 × 60 × 60 × 1000 + 1, one millisecond more than a day.
    QCOMPARE(m_fixture.database().exec("UPDATE idempotency_keys SET created_ms = created_ms - 86400001 "
                                       "WHERE idem_key = 'yesterday'"),
             QString());
    // Any keyed create purges what has expired, whoever sends it.
    auto other = signedUp("expiry-other@example.org", m_fixture.server().baseUrl());
    QVERIFY(other);
    QCOMPARE(other->sendJson("POST", "/budgets/", body, keyed("today")).status, 201);
    // Checked before the owner of the key returns, so the row can only have gone through the other
    // user's create.
    QCOMPARE(count("idempotency_keys", "idem_key = 'yesterday'"), 0);

    const Reply again = client->sendJson("POST", "/budgets/", body, keyed("yesterday"));
    QCOMPARE(again.status, 201);
    QVERIFY(again.header("Idempotent-Replayed").isEmpty());
    // Two budgets with the same content are allowed; only the key stops a second write.
    QCOMPARE(client->get("/budgets/").array().size(), 2);
}

// The answer is stored in the write's own transaction: once the write is durable, so is the answer a
// repeat gets, whenever the process dies after it.
void IdempotencyTest::repeatAfterKillIsAnswered() {
    auto client = signedUp("killed@example.org", m_fixture.server().baseUrl());
    QVERIFY(client);
    const QJsonObject body = transactionBody("Salaire", 150000.0, "2026-12-14T09:30:00.000", "entree");
    QList<QNetworkReply*> inFlight;
    for (int i = 0; i < 10; ++i)
        inFlight.append(client->start("POST", "/transactions/", QJsonDocument(body).toJson(),
                                      "application/json", keyed(QByteArray::number(i))));
    // Killed as soon as one answer is in: the others may be anywhere between claim, write and answer.
    const Reply firstAnswer = ApiClient::finish(inFlight.takeFirst());
    QCOMPARE(firstAnswer.status, 201);
    m_fixture.server().kill();
    // Results are ignored, since a request cut off by the kill may have failed. Each reply is
    // still brought to its end before the server starts again.
    for (QNetworkReply* reply : inFlight)
        ApiClient::finish(reply);
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // A new client, because the restarted server may have another address. The old token must
    // still be accepted after the restart.
    ApiClient again(m_fixture.server().baseUrl());
    again.setToken(client->token());
    // A write whose claim died with the process is repeated once the claim counts as abandoned.
    QCOMPARE(m_fixture.database().exec("UPDATE idempotency_keys SET created_ms = created_ms - 180000 "
                                       "WHERE status IS NULL"),
             QString());
    // Each key is in one of three states: answered, which is replayed; claimed only, which is
    // taken over; or never seen, which is written now. If 4 writes had committed before the kill,
    // this loop adds 6, and the total is 10 either way.
    for (int i = 0; i < 10; ++i) {
        const Reply repeated = again.sendJson("POST", "/transactions/", body, keyed(QByteArray::number(i)));
        QCOMPARE(repeated.status, 201);
    }
    // Only key 0 had its answer read before the kill, so it is the one whose stored body can be
    // compared.
    QCOMPARE(again.sendJson("POST", "/transactions/", body, keyed("0")).body, firstAnswer.body);
    QCOMPARE(everyTransaction(again).size(), 10);
}

// Gives a main with a QCoreApplication, which needs no display but still runs the event loop the
// network replies depend on. The moc include must follow, as the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(IdempotencyTest)
#include "tst_idempotency.moc"
