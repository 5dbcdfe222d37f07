/*
 * Runs AuthHolder against a local scripted server and the real token storage. Loading reads the
 * stored token and then asks for the profile; login obtains a token, stores it and fetches the
 * profile; logout revokes the token and clears both storage and state. Replies must be queued
 * before the call that uses them, in the order of the requests, and resultOf() waits for a task
 * and hands back its value or error. Held replies let a test act in the middle of a request.
 */
#include "features/auth/auth_holder.h"
#include "net/http_client.h"
#include "task_result.h"
#include "test_server.h"
#include "json/decode_error.h"

#include <QSignalSpy>
#include <QTest>

class TestAuthHolder : public QObject {
    Q_OBJECT

    TokenStorage m_tokens;
    std::unique_ptr<TestServer> m_server;
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<AuthHolder> m_auth;

    // Replaces both client and holder, so the new holder starts signed out. The repository
    // receives a function rather than the client and gets m_client through it. One figure serves
    // for the connect, receive and send timeouts.
    void useBackend(const QString& url, int timeoutSeconds = 30) {
        m_client = HttpClient::create(HttpClientConfig{url, timeoutSeconds, timeoutSeconds, timeoutSeconds});
        m_auth = std::make_unique<AuthHolder>(AuthRepository([this] { return m_client; }));
    }
    // Queues a reply that the server keeps back until release(), which leaves the request waiting
    // for as long as the test needs.
    void hold(int status, const QByteArray& body) {
        ScriptedReply reply = ScriptedReply::json(status, body);
        reply.held = true;
        m_server->enqueue(reply);
    }
    void storeToken(const QString& token) { QVERIFY(!resultOf(m_tokens.saveToken(token)).failed()); }
    // Two layers are unwrapped: the task's result, which must be there, and inside it the token,
    // which is absent when none is stored.
    std::optional<QString> storedToken() { return *resultOf(m_tokens.readToken()).value; }
    void reply(int status, const QByteArray& body) { m_server->enqueue(ScriptedReply::json(status, body)); }

private slots:
    void init() {
        // The token storage is not part of the holder and outlives it, so a token left by the
        // previous test would sign the next one in.
        QVERIFY(!resultOf(m_tokens.deleteToken()).failed());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        useBackend(m_server->url());
    }

    void cleanup() {
        // The order goes from user to used: the holder first, then the client it calls, then the
        // server the client talks to.
        m_auth.reset();
        m_client.reset();
        m_server.reset();
    }

    void withoutAStoredTokenTheUserStaysSignedOut_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("fresh installation") << std::optional<QString>();
        // An empty string in storage counts as no token at all, so no request is sent with an
        // empty one.
        QTest::newRow("empty token") << std::optional<QString>(QString());
    }

    void withoutAStoredTokenTheUserStaysSignedOut() {
        QFETCH(std::optional<QString>, stored);
        if (stored)
            storeToken(*stored);
        QSignalSpy changed(m_auth.get(), &AuthHolder::changed);
        QVERIFY(!resultOf(m_auth->load()).failed());
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().token());
        // Nothing changed for the user, so nothing is announced, and the backend is not asked for
        // a profile.
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_server->received().isEmpty());
    }

    void aStoredTokenSignsInThenThePlanDecidesPremium_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("premium");
        QTest::newRow("free plan") << QByteArray(R"({"first_name":"Ana","subscription_type":"free"})")
                                   << false;
        QTest::newRow("no plan") << QByteArray(R"({"first_name":"Ana"})") << false;
        QTest::newRow("null plan") << QByteArray(R"({"first_name":"Ana","subscription_type":null})") << false;
        // The comparison respects case: only the exact text "free", null or a missing plan means
        // not premium, so "Free" counts as a paid plan.
        QTest::newRow("any other plan")
            << QByteArray(R"({"first_name":"Ana","subscription_type":"Free"})") << true;
    }

    void aStoredTokenSignsInThenThePlanDecidesPremium() {
        QFETCH(QByteArray, profile);
        storeToken("stored-1");
        reply(200, profile);
        QSignalSpy changed(m_auth.get(), &AuthHolder::changed);
        QVERIFY(!resultOf(m_auth->load()).failed());

        QCOMPARE(changed.count(), 2); // token, then profile
        QCOMPARE(m_server->received().at(0).path, QByteArray("/auth/me"));
        QCOMPARE(m_server->received().at(0).header("Authorization"), QByteArray("Bearer stored-1"));
        QCOMPARE(m_auth->state().token(), QStringLiteral("stored-1"));
        QVERIFY(m_auth->state().isAuthenticated());
        QCOMPARE(m_auth->state().user()->firstName(), QStringLiteral("Ana"));
        QTEST(m_auth->state().premium(), "premium");
    }

    void anUnreachableBackendLeavesTheUserSignedInWithoutProfile() {
        // Nothing accepts connections on this port, so the profile request fails. That says
        // nothing about the token, so the user stays signed in, only without a profile.
        useBackend(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::refusingPort()));
        storeToken("stored-1");
        QVERIFY(!resultOf(m_auth->load()).failed());
        QVERIFY(m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
    }

    void aBadProfileKeepsThePreviousOne() {
        reply(200, R"({"access_token":"tok"})");
        reply(200, R"({"first_name":"Ana"})");
        // The third reply answers refreshMe(). A number is no valid first name, so the profile
        // cannot be decoded; the refresh still ends without an error and Ana's earlier profile
        // stays.
        reply(200, R"({"first_name":7})");
        QVERIFY(!resultOf(m_auth->login("ana@example.org", "pw")).failed());
        QVERIFY(!resultOf(m_auth->refreshMe()).failed());
        QCOMPARE(m_auth->state().user()->firstName(), QStringLiteral("Ana"));
    }

    void loginStoresTheTokenThenFetchesTheProfile() {
        reply(200, R"({"access_token":"tok-2"})");
        reply(200, R"({"first_name":"Ana","currency":"EUR"})");
        QSignalSpy changed(m_auth.get(), &AuthHolder::changed);
        const auto login = resultOf(m_auth->login("ana@example.org", "pw"));
        QCOMPARE(login.value, true);
        QCOMPARE(storedToken(), QStringLiteral("tok-2"));
        // One change for the token and one for the profile, as at start-up.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_auth->state().token(), QStringLiteral("tok-2"));
        QCOMPARE(m_auth->state().user()->currency(), QStringLiteral("EUR"));
    }

    void aLoginReplyWithoutTokenChangesNothing() {
        // Signing in with an earlier token first gives the failed login something it could wrongly
        // overwrite, in storage or in memory.
        storeToken("previous");
        reply(200, R"({"first_name":"Ana"})");
        QVERIFY(!resultOf(m_auth->load()).failed());
        reply(200, R"({"token_type":"bearer"})");
        // Created after the load, so it counts only the signals of the login.
        QSignalSpy changed(m_auth.get(), &AuthHolder::changed);

        QVERIFY(resultOf(m_auth->login("ana@example.org", "pw")).threw<DecodeError>());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_auth->state().token(), QStringLiteral("previous"));
        QCOMPARE(storedToken(), QStringLiteral("previous"));
    }

    void logoutRevokesTheTokenThenSignsOutWhateverTheAnswer_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("revocations");

        QTest::newRow("revoked") << "204" << 1;
        QTest::newRow("token no longer accepted") << "401" << 1;
        QTest::newRow("server error") << "500" << 1;
        // The revocation waits at most the client's 1 s here; a POST without an idempotency key is
        // never repeated on its own.
        QTest::newRow("no answer") << "held" << 1;
        // The request never gets as far as the test server, so none is counted, yet the user must
        // be signed out all the same.
        QTest::newRow("offline") << "refused" << 0;
    }

    void logoutRevokesTheTokenThenSignsOutWhateverTheAnswer() {
        QFETCH(QString, backend);
        QFETCH(int, revocations);
        useBackend(backend == "refused"
                       ? QStringLiteral("http://127.0.0.1:%1").arg(TestServer::refusingPort())
                       : m_server->url(),
                   1);
        storeToken("tok");
        reply(200, R"({"first_name":"Ana","subscription_type":"premium"})");
        // In the offline row this load cannot fetch the profile, but the stored token alone signs
        // the user in, so every row starts its logout from the same point.
        QVERIFY(!resultOf(m_auth->load()).failed());
        QVERIFY(m_auth->state().isAuthenticated());
        // Two answers are queued although one request at most is expected, so an unwanted repeat
        // would be answered too and show up in the count.
        for (int i = 0; i < 2; ++i) {
            if (backend == "held")
                hold(204, {});
            else if (backend != "refused")
                reply(backend.toInt(), backend == "204" ? QByteArray() : R"({"detail":"x"})");
        }
        // Requests made by the load come first in the server's list; skipping them leaves only
        // what the logout sent.
        const qsizetype before = m_server->received().size();

        const auto logout = resultOf(m_auth->logout());

        QVERIFY2(!logout.failed(), qPrintable(logout.error()));
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
        QVERIFY(!m_auth->state().premium());
        QVERIFY(!storedToken());
        const QList<ReceivedRequest> sent = m_server->received().mid(before);
        QCOMPARE(sent.size(), revocations);
        for (const ReceivedRequest& request : sent) {
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.path, QByteArray("/auth/logout"));
            // The revocation must carry the token, so it has to be sent before the token is
            // deleted from storage.
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        }
    }

    void logoutWithoutAStoredTokenAsksTheBackendNothing() {
        // As after a 401, whose hook already deleted the token: asking again would be refused, expire
        // the session again and start another logout.
        reply(200, R"({"access_token":"tok"})");
        reply(200, R"({"first_name":"Ana"})");
        QVERIFY(!resultOf(m_auth->login("ana@example.org", "pw")).failed());
        // Deletes the token behind the holder's back: its state still says signed in, and the
        // logout must go by the storage instead.
        QVERIFY(!resultOf(m_tokens.deleteToken()).failed());

        QVERIFY(!resultOf(m_auth->logout()).failed());

        // The logout waits for any revocation's answer, so one would have been received by now.
        QCOMPARE(m_server->receivedPaths(), (QByteArrayList{"/auth/login", "/auth/me"}));
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
    }

    void aHolderGoneDuringAWaitIsLeftAlone_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("token read at start-up") << "read";
        QTest::newRow("profile fetch at start-up") << "profile";
        QTest::newRow("sign-in") << "login";
        QTest::newRow("revocation at sign-out") << "logout";
    }

    void aHolderGoneDuringAWaitIsLeftAlone() {
        QFETCH(QString, operation);
        // The login row starts with empty storage, so a token found at the end could only come
        // from the login itself.
        if (operation != "login")
            storeToken("stored-1");
        if (operation == "profile")
            hold(200, R"({"first_name":"Ana"})");
        if (operation == "login")
            hold(200, R"({"access_token":"tok"})");
        if (operation == "logout")
            hold(204, {});

        // login() gives a value, unlike the other two, so a small coroutine wraps it to give all
        // three the same task type. The holder is passed as a parameter and not captured, because
        // captures would vanish with the temporary lambda while the coroutine is still running.
        QCoro::Task<> running = operation == "login"
            ? [](AuthHolder& auth) -> QCoro::Task<> { co_await auth.login("a", "b"); }(*m_auth)
            : operation == "logout" ? m_auth->logout()
                                    : m_auth->load();
        // Waits until the request has reached the server, so the holder disappears in the middle
        // of it. The "read" row is still waiting for the token storage and has sent nothing.
        if (operation != "read")
            QTRY_COMPARE(m_server->heldCount(), 1);

        // The operation resumes after its holder is gone: under AddressSanitizer, any read of it fails.
        m_auth.reset();
        m_server->release();
        const auto ended = resultOf(std::move(running));

        QVERIFY2(!ended.failed(), qPrintable(ended.error()));
        // Once its holder is gone, a login must not store the token it receives: the user would be
        // signed in at the next start.
        if (operation == "login")
            QVERIFY(!storedToken());
    }

    void aLogoutDuringAProfileFetchStaysSignedOut_data() {
        QTest::addColumn<bool>("throughLogin");
        QTest::newRow("profile fetch of the start-up load") << false;
        QTest::newRow("profile fetch at the end of a login") << true;
    }

    void aLogoutDuringAProfileFetchStaysSignedOut() {
        QFETCH(bool, throughLogin);
        if (throughLogin)
            reply(200, R"({"access_token":"tok"})");
        else
            storeToken("stored-1");
        // Answered only once the logout below has finished.
        hold(200, R"({"first_name":"Ana","subscription_type":"premium"})");
        // Third in the queue for a login, second for a load: the held profile takes the reply
        // before it, and the logout gets this one while the profile is still waiting.
        reply(204, {});

        auto signIn =
            throughLogin ? [](AuthHolder& auth) -> QCoro::Task<> { co_await auth.login("a", "b"); }(*m_auth)
                         : m_auth->load();
        QTRY_COMPARE(m_server->heldCount(), 1);
        // Makes sure that the held request is the profile fetch and not the login, which is the
        // moment under test.
        QCOMPARE(m_server->received().constLast().path, QByteArray("/auth/me"));

        QVERIFY(!resultOf(m_auth->logout()).failed());
        // Only now does the premium profile arrive. The sign-in must drop it and end without an
        // error, or a signed-out user would get a profile and premium access back.
        m_server->release();
        QVERIFY(!resultOf(std::move(signIn)).failed());
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
        QVERIFY(!m_auth->state().premium());
    }
};

QTEST_GUILESS_MAIN(TestAuthHolder)
#include "tst_auth_holder.moc"
