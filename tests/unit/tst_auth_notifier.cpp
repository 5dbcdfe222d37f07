/*
 * Exercises sign-in, start-up load, profile refresh and logout on an AuthNotifier that talks over
 * HTTP to a local server with scripted answers. A test queues its replies first, in the order the
 * requests will go out, then starts a call and passes its task to resultOf to learn whether it
 * failed, what it returned or what it threw. The checks look at the notifier's state, the token
 * store and the requests received. Server, client and notifier are rebuilt for each run, while the
 * token store is emptied instead.
 */
#include "core/session_manager.h"
#include "data/decode_error.h"
#include "features/auth/auth_notifier.h"
#include "services/http/http_client.h"
#include "task_result.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestAuthNotifier : public QObject {
    Q_OBJECT

    TokenStorage m_tokens;
    SessionManager m_sessions;
    std::unique_ptr<TestServer> m_server;
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<AuthNotifier> m_auth;

    // The repository gets a function that reads m_client when called, not the client itself, so it
    // follows whatever m_client holds at that moment. Calling this again mid-test replaces both
    // client and notifier, and the old notifier's state is lost.
    void useBackend(const QString& url) {
        m_client = HttpClient::create(HttpClientConfig{url}, m_sessions);
        m_auth = std::make_unique<AuthNotifier>(AuthRepository([this] { return m_client; }));
    }
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
    // remaining lines still run.
    void storeToken(const QString& token) { QVERIFY(!resultOf(m_tokens.saveToken(token)).failed()); }
    // Two optionals are nested here: the outer one is the task's result, the inner one is empty
    // when no token is stored.
    std::optional<QString> storedToken() { return *resultOf(m_tokens.readToken()).value; }
    void reply(int status, const QByteArray& body) { m_server->enqueue(ScriptedReply::json(status, body)); }

private slots:
    void init() {
        // Runs before each data row too. The store outlives a single run, so without this the
        // fresh installation row could read a token left by another test.
        QVERIFY(!resultOf(m_tokens.deleteToken()).failed());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        useBackend(m_server->url());
    }

    void cleanup() {
        m_auth.reset();
        m_client.reset();
        m_server.reset();
    }

    void withoutAStoredTokenTheUserStaysSignedOut_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("fresh installation") << std::optional<QString>();
        // An optional that holds an empty string, so the test does write it to the store; the row
        // above leaves the store untouched. Both have to end signed out without a request.
        QTest::newRow("empty token") << std::optional<QString>(QString());
    }

    void withoutAStoredTokenTheUserStaysSignedOut() {
        QFETCH(std::optional<QString>, stored);
        if (stored)
            storeToken(*stored);
        QSignalSpy changed(m_auth.get(), &AuthNotifier::changed);
        QVERIFY(!resultOf(m_auth->load()).failed());
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().token());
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
        // The capital F makes this a different plan from free: the comparison respects case, so
        // Free counts as premium.
        QTest::newRow("any other plan")
            << QByteArray(R"({"first_name":"Ana","subscription_type":"Free"})") << true;
    }

    void aStoredTokenSignsInThenThePlanDecidesPremium() {
        QFETCH(QByteArray, profile);
        storeToken("stored-1");
        reply(200, profile);
        QSignalSpy changed(m_auth.get(), &AuthNotifier::changed);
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
        // Replaces the notifier that init made. The load has to succeed on the stored token, and
        // the failed profile fetch shows up just as a missing user.
        useBackend(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::refusingPort()));
        storeToken("stored-1");
        QVERIFY(!resultOf(m_auth->load()).failed());
        QVERIFY(m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
    }

    void aBadProfileKeepsThePreviousOne() {
        reply(200, R"({"access_token":"tok"})");
        reply(200, R"({"first_name":"Ana"})");
        // The first two replies serve the login, this one serves refreshMe. A number where a name
        // is expected must neither fail the refresh nor replace Ana.
        reply(200, R"({"first_name":7})");
        QVERIFY(!resultOf(m_auth->login("ana@example.org", "pw")).failed());
        QVERIFY(!resultOf(m_auth->refreshMe()).failed());
        QCOMPARE(m_auth->state().user()->firstName(), QStringLiteral("Ana"));
    }

    void loginStoresTheTokenThenFetchesTheProfile() {
        reply(200, R"({"access_token":"tok-2"})");
        reply(200, R"({"first_name":"Ana","currency":"EUR"})");
        QSignalSpy changed(m_auth.get(), &AuthNotifier::changed);
        const auto login = resultOf(m_auth->login("ana@example.org", "pw"));
        QCOMPARE(login.value, true);
        QCOMPARE(storedToken(), QStringLiteral("tok-2"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_auth->state().token(), QStringLiteral("tok-2"));
        QCOMPARE(m_auth->state().user()->currency(), QStringLiteral("EUR"));
    }

    void aLoginReplyWithoutTokenChangesNothing() {
        storeToken("previous");
        reply(200, R"({"first_name":"Ana"})");
        QVERIFY(!resultOf(m_auth->load()).failed());
        reply(200, R"({"token_type":"bearer"})");
        // Created after the load, whose own signals would otherwise be counted; the zero below is
        // about the login alone.
        QSignalSpy changed(m_auth.get(), &AuthNotifier::changed);

        QVERIFY(resultOf(m_auth->login("ana@example.org", "pw")).threw<DecodeError>());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_auth->state().token(), QStringLiteral("previous"));
        QCOMPARE(storedToken(), QStringLiteral("previous"));
    }

    void logoutEmptiesStateAndStore() {
        reply(200, R"({"access_token":"tok"})");
        QVERIFY(!resultOf(m_auth->login("ana@example.org", "pw")).failed());
        QVERIFY(!resultOf(m_auth->logout()).failed());
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
        QVERIFY(!m_auth->state().premium());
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
        ScriptedReply slowProfile =
            ScriptedReply::json(200, R"({"first_name":"Ana","subscription_type":"premium"})");
        // Long enough for the logout below to finish first.
        slowProfile.delayBeforeHeaders = 1500ms;
        m_server->enqueue(slowProfile);

        // Both branches must have the same type, so the login is wrapped in a coroutine that drops
        // its result. The notifier is passed as a parameter rather than captured: the lambda is a
        // temporary, and its captures would be gone once the coroutine resumes after this
        // statement.
        auto signIn =
            throughLogin ? [](AuthNotifier& auth) -> QCoro::Task<> { co_await auth.login("a", "b"); }(*m_auth)
                         : m_auth->load();
        // Logging out before the profile request has arrived would test a different order. The
        // emptiness check guards constLast, which needs a non-empty list.
        QTRY_VERIFY(!m_server->received().isEmpty() && m_server->received().constLast().path == "/auth/me");

        QVERIFY(!resultOf(m_auth->logout()).failed());
        // Waits for the interrupted sign-in to end; checking earlier would prove little, as the
        // premium profile could still be on its way.
        QVERIFY(!resultOf(std::move(signIn)).failed());
        QVERIFY(!m_auth->state().isAuthenticated());
        QVERIFY(!m_auth->state().hasUser());
        QVERIFY(!m_auth->state().premium());
    }
};

QTEST_GUILESS_MAIN(TestAuthNotifier)
#include "tst_auth_notifier.moc"
