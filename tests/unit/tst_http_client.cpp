/*
 * Sends real requests from HttpClient to scripted servers on the local machine and compares what
 * both ends saw: the response or typed error the caller gets, and the requests the server
 * recorded. A test queues its replies before the call, builds a client with clientFor(), and uses
 * outcomeOf() to turn the returned task into a response, an HttpError or another error text. Where
 * a server cannot see an attempt, the lines of the mivora.http log category are counted instead.
 * The shared server keeps its history from test to test, so cases that need an exact number of
 * requests start their own.
 */
#include "log_capture.h"
#include "net/http_client.h"
#include "session/token_storage.h"
#include "task_outcome.h"
#include "test_server.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Kind = HttpError::Kind;

// The data tables have columns of these types, and Qt Test passes column values through the
// meta-type system.
Q_DECLARE_METATYPE(QueryParams)
Q_DECLARE_METATYPE(HttpBody)
Q_DECLARE_METATYPE(QList<ScriptedReply>)
Q_DECLARE_METATYPE(HttpError::Kind)

class TestHttpClient : public QObject {
    Q_OBJECT

    TestServer m_server;
    // No client is given this object, yet clients send and delete the token stored through it, so
    // the token has to live outside the individual TokenStorage.
    TokenStorage m_tokens;

    // One value serves all three time-outs, so a test decides which of them fires by the phase it
    // stalls, not by the configuration.
    std::shared_ptr<HttpClient> clientFor(const QString& baseUrl, int timeoutSeconds = 5) {
        return HttpClient::create(HttpClientConfig{baseUrl, timeoutSeconds, timeoutSeconds, timeoutSeconds});
    }

    // No value means that no token is stored, which the tests keep apart from a stored but empty
    // one.
    std::optional<QString> storedToken() { return valueOf(m_tokens.readToken()); }
    void storeToken(const std::optional<QString>& token) {
        // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(failureOf(token ? m_tokens.saveToken(*token) : m_tokens.deleteToken()).isEmpty());
    }

    static ScriptedReply stalledHeaders() {
        ScriptedReply reply = ScriptedReply::json(200, "{}");
        // Far beyond the 1 s or 5 s the clients here are given, so the receive time-out fires
        // before any header arrives.
        reply.delayBeforeHeaders = 30s;
        return reply;
    }

    // Unlike a delayed reply, this one stays unanswered until the test calls release(), and
    // heldCount() tells when the request has arrived.
    static ScriptedReply held() {
        ScriptedReply reply = ScriptedReply::json(200, "{}");
        reply.held = true;
        return reply;
    }

    static ScriptedReply closed() {
        ScriptedReply reply;
        reply.closeWithoutReply = true;
        return reply;
    }

    static ScriptedReply stalledBody() {
        ScriptedReply reply;
        // The server stops taking the upload, which stalls the client in its sending phase once
        // the buffers between them are full.
        reply.stallReadingBody = true;
        return reply;
    }

    // Larger than every buffer between client and server, so an unread upload really stalls.
    static HttpBody hugeBody() {
        // 48 * 1024 * 1024 is 50,331,648 letters; the two quotes around them make the whole a
        // valid JSON string.
        return HttpBody::fromJsonBytes('"' + QByteArray(48 * 1024 * 1024, 'a') + '"');
    }

private slots:
    void initTestCase() {
        // The trace would print whole bodies, megabytes of them in the time-out cases.
        QLoggingCategory::setFilterRules(QStringLiteral("mivora.http.trace=false"));
        // Shared by most tests. Its list of received requests keeps growing, so they look at the
        // last entry or compare with an earlier size.
        QVERIFY(m_server.listen());
    }

    // The stored token outlives a test, so each one, and each data row, starts by deleting what
    // the previous one left.
    void init() { storeToken(std::nullopt); }

    void addressIsBaseFollowedByPath_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QueryParams>("query");
        QTest::addColumn<QByteArray>("expected");

        // Ordinary URL resolution would let "/auth/me" replace the base's "/api"; here the path
        // has to be appended to it.
        QTest::newRow("base path /api")
            << "http://h:8000/api"
            << "/auth/me" << QueryParams{} << QByteArray("http://h:8000/api/auth/me");
        QTest::newRow("base ending in a slash")
            << "http://h:8000/api/"
            << "/auth/me" << QueryParams{} << QByteArray("http://h:8000/api/auth/me");
        // The one case where the base plays no part, because the path brings its own scheme and
        // host.
        QTest::newRow("absolute path ignores the base")
            << "http://h:8000/api"
            << "https://other.example/x/y" << QueryParams{} << QByteArray("https://other.example/x/y");
        QTest::newRow("query appended") << "http://h:8000/api"
                                        << "/transactions/" << QueryParams{{"skip", "0"}, {"limit", "20"}}
                                        << QByteArray("http://h:8000/api/transactions/?skip=0&limit=20");
        // Each reserved character is escaped: left bare, "&" would start another parameter and "+"
        // could be read as a space. The letter é becomes its two UTF-8 bytes, %C3%A9.
        QTest::newRow("query values fully encoded")
            << "http://h:8000"
            << "/history/" << QueryParams{{"q", "a b&c+d=é/"}}
            << QByteArray("http://h:8000/history/?q=a%20b%26c%2Bd%3D%C3%A9%2F");
        // The path already has its "?", so further parameters are joined with "&".
        QTest::newRow("path already holding a query")
            << "http://h:8000"
            << "/x?y=1" << QueryParams{{"z", "2"}} << QByteArray("http://h:8000/x?y=1&z=2");
        // The dots are resolved after base and path are joined: "/api/a/../b" becomes "/api/b",
        // still under the base path.
        QTest::newRow("dot segments resolved")
            << "http://h:8000/api"
            << "/a/../b" << QueryParams{} << QByteArray("http://h:8000/api/b");
    }

    void addressIsBaseFollowedByPath() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QueryParams, query);
        QFETCH(QByteArray, expected);
        // Compared as encoded bytes, since a decoded form would hide the escaping these rows are
        // about.
        QCOMPARE(clientFor(base)->resolve(path, query).toEncoded(), expected);
    }

    void bodiesGoOutWithTheirContentType_data() {
        QTest::addColumn<HttpBody>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("expectedType");
        QTest::addColumn<QByteArray>("expectedBody");

        // With no content type set on the call, the kind of body decides the header.
        QTest::newRow("json by default")
            << HttpBody::fromJson(QJsonObject{{"amount", 12.5}}) << QString()
            << QByteArray("application/json") << QByteArray(R"({"amount":12.5})");
        // A space is written as %20 and a real plus sign as %2B, so the password "p&q=r +" goes
        // out as p%26q%3Dr%20%2B and cannot be split into extra fields.
        QTest::newRow("form fields encoded")
            << HttpBody::fromForm({{"username", "a@b.c"}, {"password", "p&q=r +"}}) << QString()
            << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("username=a%40b.c&password=p%26q%3Dr%20%2B");
        QTest::newRow("call's own content type") << HttpBody::fromJsonBytes("[1]") << "application/vnd.x+json"
                                                 << QByteArray("application/vnd.x+json") << QByteArray("[1]");
    }

    void bodiesGoOutWithTheirContentType() {
        QFETCH(HttpBody, body);
        QFETCH(QString, contentType);
        QFETCH(QByteArray, expectedType);
        QFETCH(QByteArray, expectedBody);
        HttpRequest request;
        request.method = "POST";
        request.path = "/budgets/";
        request.query = {{"v", "a b"}};
        request.body = body;
        request.contentType = contentType;
        // Queued before the call starts, because the server would otherwise answer with its own
        // default reply.
        m_server.enqueue(ScriptedReply::json(201, R"({"id": 7, "name": "Loyer"})"));
        // Earlier tests and rows have left requests in the shared server, so only the growth by
        // one is meaningful.
        const qsizetype before = m_server.received().size();

        const CallOutcome outcome = outcomeOf(clientFor(m_server.url("/api"))->send(request));

        // When the check fails, the message shows whichever error ended the call.
        QVERIFY2(outcome.response, qPrintable(outcome.error ? outcome.error->text() : outcome.otherError));
        QCOMPARE(outcome.response->status, 201);
        QCOMPARE(outcome.response->body[QStringLiteral("name")].toString(), QStringLiteral("Loyer"));
        QCOMPARE(m_server.received().size(), before + 1);
        const ReceivedRequest& received = m_server.received().last();
        QCOMPARE(received.method, QByteArray("POST"));
        QCOMPARE(received.path, QByteArray("/api/budgets/"));
        QCOMPARE(received.query, QByteArray("v=a%20b"));
        QCOMPARE(received.header("Content-Type"), expectedType);
        QCOMPARE(received.body, expectedBody);
    }

    void tokenIsAttachedOnlyWhenPresentAndNotEmpty_data() {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QByteArray>("authorization");

        QTest::newRow("absent") << std::optional<QString>() << "🔑 Token intercepté pour /auth/me: ABSENT"
                                << QByteArray();
        // A stored empty token counts as present in the log, but no Authorization header is sent
        // for it.
        QTest::newRow("empty") << std::optional<QString>(QString())
                               << "🔑 Token intercepté pour /auth/me: Présent" << QByteArray();
        QTest::newRow("present") << std::optional<QString>("abc.def")
                                 << "🔑 Token intercepté pour /auth/me: Présent"
                                 << QByteArray("Bearer abc.def");
    }

    void tokenIsAttachedOnlyWhenPresentAndNotEmpty() {
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, logLine);
        QFETCH(QByteArray, authorization);
        storeToken(token);
        LogCapture log;

        // The base ends in "/api/", yet the expected log line names only the path the caller asked
        // for. No reply is queued, so the server's default answer serves as the response.
        const CallOutcome outcome = outcomeOf(clientFor(m_server.url("/api/"))->get("/auth/me"));

        QVERIFY(outcome.response);
        QCOMPARE(log.messages("mivora.http"), QStringList{logLine});
        const ReceivedRequest& received = m_server.received().last();
        // header() gives an empty value for a missing header as well, so only this check tells a
        // missing header from an empty one.
        QCOMPARE(received.hasHeader("Authorization"), !authorization.isEmpty());
        QCOMPARE(received.header("Authorization"), authorization);
    }

    void unauthorizedDeletesTokenThenSignalsExpiryOnce() {
        storeToken("stale");
        m_server.enqueue(ScriptedReply::json(401, R"({"detail": "Could not validate credentials"})"));
        const auto client = clientFor(m_server.url());
        int events = 0;
        QList<std::optional<QString>> tokensSeenByListener;
        // The listener reads the token at the moment of the signal. Finding none proves that the
        // deletion came first, so code reacting to the expiry cannot pick up the stale token.
        connect(client.get(), &HttpClient::sessionExpired, this, [&] {
            ++events;
            tokensSeenByListener.append(valueOf(m_tokens.readToken()));
        });

        // Even a 401 to the login call itself counts as an expiry: the path makes no difference.
        const CallOutcome outcome = outcomeOf(
            client->post("/auth/login", HttpBody::fromForm({{"username", "u"}, {"password", "p"}})));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::BadResponse);
        QCOMPARE(outcome.error->response()->status, 401);
        QCOMPARE(storedToken(), std::nullopt);
        QTRY_COMPARE(events, 1);
        QCOMPARE(tokensSeenByListener, QList<std::optional<QString>>{std::nullopt});
        // A later request goes out without the header, and no second event has come meanwhile.
        QVERIFY(outcomeOf(client->get("/auth/me")).response);
        QVERIFY(!m_server.received().last().hasHeader("Authorization"));
        QCOMPARE(events, 1);
    }

    void otherFailuresLeaveTheToken_data() {
        QTest::addColumn<int>("status");
        // A 403 is the near miss: it refuses access too, but it must not end the session the way a
        // 401 does.
        QTest::newRow("403") << 403;
        QTest::newRow("500") << 500;
    }

    void otherFailuresLeaveTheToken() {
        QFETCH(int, status);
        storeToken("kept");
        m_server.enqueue(ScriptedReply::json(status, "{}"));
        const auto client = clientFor(m_server.url());
        // The client reports expiry before its caller sees the error, so the count is final here.
        QSignalSpy expired(client.get(), &HttpClient::sessionExpired);

        const CallOutcome outcome = outcomeOf(client->get("/budgets/"));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::BadResponse);
        QCOMPARE(outcome.error->response()->status, status);
        // Read back from the storage, since the client could keep silent about the expiry and
        // still have deleted the token.
        QCOMPARE(storedToken(), QStringLiteral("kept"));
        QCOMPARE(expired.count(), 0);
    }

    void retryRepeatsOnlyConnectionFailures_data() {
        QTest::addColumn<QList<ScriptedReply>>("script");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("idempotencyKey");
        // Marks the request beforehand as one that is already a retry, using the same key in its
        // extra data that the client checks.
        QTest::addColumn<bool>("alreadyARepeat");
        QTest::addColumn<std::optional<Kind>>("expectedError");
        // Counts requests the server recorded, so an attempt that was refused a connection is not
        // included.
        QTest::addColumn<int>("attempts");

        const ScriptedReply ok = ScriptedReply::json(200, R"({"ok": true})");
        ScriptedReply stalledThenRefusing = stalledHeaders();
        // The stalled first attempt is recorded; the repeat then meets a closed port. The caller
        // gets the first failure, the receive time-out, and the server has seen one request.
        stalledThenRefusing.refuseAfterwards = true;
        const QList<ScriptedReply> lateThenOk{stalledHeaders(), ok};
        // Left empty: a row without an expected error must end in a response.
        const std::optional<Kind> success;
        const auto lateAnswer = std::optional(Kind::ReceiveTimeout);
        // With a limit of 1 s the 30 s stall ends in a receive time-out; the repeat takes the next
        // queued reply and succeeds, which makes two requests.
        QTest::newRow("receive time-out, then success")
            << lateThenOk << QByteArray("GET") << QByteArray() << false << success << 2;
        QTest::newRow("two failures give the first one")
            << QList<ScriptedReply>{stalledThenRefusing} << QByteArray("GET") << QByteArray() << false
            << lateAnswer << 1;
        QTest::newRow("a repeat is never repeated")
            << lateThenOk << QByteArray("GET") << QByteArray() << true << lateAnswer << 1;
        // A 500 is an answer, so the connection worked and nothing is repeated; the queued success
        // stays unused.
        QTest::newRow("bad response is not repeated")
            << QList<ScriptedReply>{ScriptedReply::json(500, "{}"), ok} << QByteArray("GET") << QByteArray()
            << false << std::optional(Kind::BadResponse) << 1;
        // A repeat of a write is safe only when the backend can tell it from a new one.
        QTest::newRow("POST with a key")
            << lateThenOk << QByteArray("POST") << QByteArray("k") << false << success << 2;
        // After a time-out nobody knows whether the server has already created the record, so a
        // repeat without a key could create a second one.
        QTest::newRow("POST without a key")
            << lateThenOk << QByteArray("POST") << QByteArray() << false << lateAnswer << 1;
        QTest::newRow("PATCH") << lateThenOk << QByteArray("PATCH") << QByteArray() << false << lateAnswer
                               << 1;
        // HTTP defines PUT and DELETE as idempotent: doing either twice leaves the same state as
        // doing it once, so they are repeated without a key, unlike PATCH.
        QTest::newRow("PUT") << lateThenOk << QByteArray("PUT") << QByteArray() << false << success << 2;
        QTest::newRow("DELETE") << lateThenOk << QByteArray("DELETE") << QByteArray() << false << success
                                << 2;
        // The first attempt of the create still runs: its repeat waits for it.
        QTest::newRow("keyed POST answered 409, then the stored answer")
            << QList<ScriptedReply>{stalledHeaders(), ScriptedReply::json(409, "{}"), ok}
            << QByteArray("POST") << QByteArray("k") << false << success << 3;
        // Whatever answers the repeat of a DELETE, the record is gone: 404 is success.
        QTest::newRow("DELETE repeat answered 404")
            << QList<ScriptedReply>{stalledHeaders(), ScriptedReply::json(404, R"({"ok": true})")}
            << QByteArray("DELETE") << QByteArray() << false << success << 2;
        // The server's answer to the repeat is what the caller gets.
        QTest::newRow("PUT repeat answered 412")
            << QList<ScriptedReply>{stalledHeaders(), ScriptedReply::json(412, "{}")} << QByteArray("PUT")
            << QByteArray() << false << std::optional(Kind::BadResponse) << 2;
    }

    void retryRepeatsOnlyConnectionFailures() {
        QFETCH(QList<ScriptedReply>, script);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, idempotencyKey);
        QFETCH(bool, alreadyARepeat);
        QFETCH(std::optional<Kind>, expectedError);
        QFETCH(int, attempts);
        // A fresh server for each row keeps the request count exact and stops replies that one row
        // leaves unused from answering the next.
        TestServer server;
        QVERIFY(server.listen());
        for (const ScriptedReply& reply : script)
            server.enqueue(reply);
        HttpRequest request;
        request.method = method;
        request.path = "/analytics/summary";
        // The header is left out altogether in rows without a key, because its presence is what
        // allows a POST to be repeated.
        if (!idempotencyKey.isEmpty())
            request.headers.insert("Idempotency-Key", idempotencyKey);
        if (alreadyARepeat)
            request.extra = {{RetryInterceptor::retryKey, true}};

        // The 1 s limit keeps the stalled rows short: each stalled attempt costs about one second
        // instead of the scripted thirty.
        const CallOutcome outcome = outcomeOf(clientFor(server.url(), 1)->send(request));

        if (expectedError) {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind(), *expectedError);
        } else {
            QVERIFY2(outcome.response,
                     qPrintable(outcome.error ? outcome.error->text() : outcome.otherError));
            // The 404 scripted for the repeated DELETE has this field as well, so its body must
            // reach the caller like that of any success.
            QCOMPARE(outcome.response->body[QStringLiteral("ok")].toBool(), true);
        }
        QCOMPARE(server.received().size(), attempts);
        // Each repeat has to carry the key of the first attempt, since a new key would make it
        // look like a new write. In rows without a key, both sides are empty.
        for (const ReceivedRequest& received : server.received())
            QCOMPARE(received.header("Idempotency-Key"), idempotencyKey);
    }

    void refusedThenAcceptedYieldsTheSuccess() {
        // Nothing listens on this port yet, so the first attempt is refused.
        const quint16 port = TestServer::refusingPort();
        TestServer lateServer;
        LogCapture log;
        int requestLines = 0;
        // The repeat's diagnostic line comes after the refusal and before the repeat connects.
        log.onMessage([&](const LogCapture::Line& line) {
            // The category is tested first, so lines from other categories are not counted. The
            // first line belongs to the refused attempt; at the second the server starts
            // listening, just in time for the repeat.
            if (line.category == "mivora.http" && ++requestLines == 2)
                QVERIFY(lateServer.listen(port));
        });

        const CallOutcome outcome =
            outcomeOf(clientFor(QStringLiteral("http://127.0.0.1:%1").arg(port))->get("/history/"));

        QVERIFY2(outcome.response, qPrintable(outcome.error ? outcome.error->text() : outcome.otherError));
        // One request only, because the refused attempt never reached a server.
        QCOMPARE(lateServer.received().size(), 1);
    }

    void refusedTwiceYieldsTheConnectionError() {
        const quint16 port = TestServer::refusingPort();
        LogCapture log;

        const CallOutcome outcome =
            outcomeOf(clientFor(QStringLiteral("http://127.0.0.1:%1").arg(port))->get("/history/"));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::ConnectionError);
        QVERIFY2(outcome.error->text().startsWith("HttpError [connection error]: "),
                 qPrintable(outcome.error->text()));
        // The cause reported by the system follows on a second line, after the client's own
        // message.
        QVERIFY2(outcome.error->text().contains("\nError: Connection refused"),
                 qPrintable(outcome.error->text()));
        // One line for each attempt: the call was repeated once and then given up.
        QCOMPARE(log.messages("mivora.http").size(), 2);
    }

    void connectionClosedWithoutAnswerIsAConnectionError() {
        TestServer server;
        QVERIFY(server.listen());
        // Ten closing replies are more than the call needs, so that any further connection is
        // closed too and does not get the default answer.
        for (int i = 0; i < 10; ++i)
            server.enqueue(closed());

        // A POST without a key is not repeated by the client, so this error comes from its only
        // attempt.
        const CallOutcome outcome =
            outcomeOf(clientFor(server.url())->post("/budgets/", HttpBody::fromJsonBytes("{}")));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::ConnectionError);
        QVERIFY2(outcome.error->text().contains("closed"), qPrintable(outcome.error->text()));
    }

    void eachTimeoutFiresInItsOwnPhase_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<Kind>("expected");
        // Each attempt writes one diagnostic line; the server cannot see the stalled connects.
        QTest::addColumn<int>("attempts");

        QTest::newRow("connect") << "connect" << Kind::ConnectionTimeout << 2;
        // The body was still on its way when this one fired, and it is not repeated even though
        // the request carries a key; the other three phases are tried twice.
        QTest::newRow("send") << "send" << Kind::SendTimeout << 1;
        QTest::newRow("receive, before headers") << "headers" << Kind::ReceiveTimeout << 2;
        QTest::newRow("receive, between body bytes") << "body" << Kind::ReceiveTimeout << 2;
    }

    void eachTimeoutFiresInItsOwnPhase() {
        QFETCH(QString, phase);
        QFETCH(Kind, expected);
        QFETCH(int, attempts);
        TestServer server;
        QVERIFY(server.listen());
        // Only the connect row uses this listener; the others talk to the scripted server.
        StalledListener stalled;
        HttpRequest request;
        request.method = "POST";
        request.path = "/transactions/";
        request.body = HttpBody::fromJsonBytes("{}");
        // With its key, a create is safe to repeat.
        request.headers.insert("Idempotency-Key", "phase");
        ScriptedReply slowBody = ScriptedReply::json(200, R"({"id": 1})");
        // The headers arrive at once and the stall comes inside the body, so this row fails if the
        // time-out stops watching after the headers.
        slowBody.delayBetweenBodyBytes = 30s;
        if (phase == "send") {
            request.body = hugeBody();
            server.enqueue(stalledBody());
        } else {
            // Two replies, because the repeat has to stall as well; with only one, it would get
            // the default answer and the call would succeed.
            for (int i = 0; i < 2; ++i)
                server.enqueue(phase == "headers" ? stalledHeaders() : slowBody);
        }

        const auto client = clientFor(phase == "connect" ? stalled.url() : server.url(), 1);
        LogCapture log;
        const CallOutcome outcome = outcomeOf(client->send(request));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), expected);
        // Counted in the log rather than at the server, which gets no request at all in the
        // connect row.
        QCOMPARE(log.messages("mivora.http").size(), attempts);
    }

    void steadySlowResponseDoesNotTimeOut() {
        // Four bytes 700 ms apart take longer than the receive time-out, but none of the gaps does.
        ScriptedReply reply = ScriptedReply::json(200, "[42]");
        // Three gaps of 700 ms add up to 2100 ms, more than the limit of 2000, so the call
        // succeeds only if the time-out starts again with each byte received.
        reply.delayBetweenBodyBytes = 700ms;
        m_server.enqueue(reply);

        const CallOutcome outcome = outcomeOf(clientFor(m_server.url(), 2)->get("/history/"));

        QVERIFY2(outcome.response, qPrintable(outcome.error ? outcome.error->text() : outcome.otherError));
        QCOMPARE(outcome.response->body[0].toInt(), 42);
    }

    void aCappedCallWaitsNoLongerThanItsCap() {
        TestServer server;
        QVERIFY(server.listen());
        // Two are held because the time-out of the first attempt leads to a repeat, which must run
        // into the cap too.
        server.enqueue(held());
        server.enqueue(held());
        HttpRequest request;
        request.path = "/auth/me";
        request.timeoutCap = 1s;

        // Without the cap, each attempt would wait the client's 60 s.
        const CallOutcome outcome = outcomeOf(clientFor(server.url(), 60)->send(request));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->kind(), Kind::ReceiveTimeout);
        // The message has to name the limit that really applied, the 1 s cap, and not the client's
        // 60 s.
        QVERIFY2(outcome.error->text().contains("1 s"), qPrintable(outcome.error->text()));
        // The cap applies to each attempt and does not prevent the repeat, so the whole call can
        // take about twice the cap.
        QCOMPARE(server.received().size(), 2);
    }

    void aClosedClientEndsItsCallsAndSendsNothingMore() {
        TestServer server;
        QVERIFY(server.listen());
        server.enqueue(held());
        const auto client = clientFor(server.url());
        auto inFlight = client->get("/budgets/");
        // Makes sure that the request has reached the server, so that close() interrupts a call in
        // flight and not one still connecting.
        QTRY_COMPARE(server.heldCount(), 1);

        client->close();
        const CallOutcome ended = outcomeOf(std::move(inFlight));
        // The held answer is let go only after the call has ended; it must not change the outcome.
        server.release();
        const CallOutcome later = outcomeOf(client->get("/history/"));

        // The interrupted call and the one made on the closed client end with the same kind, so
        // callers need to handle just one.
        for (const CallOutcome* outcome : {&ended, &later}) {
            QVERIFY(outcome->error);
            QCOMPARE(outcome->error->kind(), Kind::Cancelled);
        }
        // A single path shows two things: the cancelled call was not repeated, and the later one
        // never left the client.
        QCOMPARE(server.receivedPaths(), QByteArrayList{"/budgets/"});
    }

    void errorTextNamesTheKind_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("expected");

        QTest::newRow("connection timeout")
            << Kind::ConnectionTimeout << QString() << "HttpError [connection timeout]: why";
        QTest::newRow("send timeout") << Kind::SendTimeout << QString() << "HttpError [send timeout]: why";
        QTest::newRow("receive timeout")
            << Kind::ReceiveTimeout << QString() << "HttpError [receive timeout]: why";
        QTest::newRow("bad certificate")
            << Kind::BadCertificate << QString() << "HttpError [bad certificate]: why";
        QTest::newRow("bad response") << Kind::BadResponse << QString() << "HttpError [bad response]: why";
        QTest::newRow("cancelled") << Kind::Cancelled << QString() << "HttpError [request cancelled]: why";
        // The only row with an inner error, which adds a second line; in the others the text has
        // to end after the message, with no empty "Error:" line.
        QTest::newRow("connection error, wrapping")
            << Kind::ConnectionError << "Connection refused"
            << "HttpError [connection error]: why\nError: Connection refused";
        QTest::newRow("unknown") << Kind::Unknown << QString() << "HttpError [unknown]: why";
    }

    void errorTextNamesTheKind() {
        QFETCH(Kind, kind);
        QFETCH(QString, inner);
        QFETCH(QString, expected);
        const HttpError error(kind, QStringLiteral("why"), std::nullopt, inner);
        QCOMPARE(error.text(), expected);
        // Code that catches only std::exception must get the same text, here as UTF-8.
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }

    void traceMasksTheToken() {
#ifndef MIVORA_DEV_BUILD
        QSKIP("The trace is written in development builds only");
#endif
        storeToken("secret-token-value");
        // initTestCase() switched the trace off for all tests, so it is turned on just for this
        // call.
        QLoggingCategory::setFilterRules(QStringLiteral("mivora.http.trace=true"));
        LogCapture log;
        m_server.enqueue(ScriptedReply::json(500, R"({"detail": "boom"})"));

        const CallOutcome outcome = outcomeOf(
            clientFor(m_server.url())->post("/budgets/", HttpBody::fromJson(QJsonObject{{"name", "Loyer"}})));
        // Switched off again before the first check, because a failing QVERIFY returns at once and
        // would leave the trace on for the tests that follow.
        QLoggingCategory::setFilterRules(QStringLiteral("mivora.http.trace=false"));

        QVERIFY(outcome.error);
        const QString trace = log.messages("mivora.http.trace").join('\n');
        QVERIFY2(trace.contains("Authorization: ***"), qPrintable(trace));
        // An ordinary body stays readable in the trace; only secret values are replaced.
        QVERIFY2(trace.contains(R"({"name":"Loyer"})"), qPrintable(trace));
        QVERIFY2(trace.contains("HttpError [bad response]"), qPrintable(trace));
        // Searches the whole trace, so the token must not turn up in any line, not just be missing
        // from the masked header.
        QVERIFY(!trace.contains("secret-token-value"));
    }

    void traceMasksPasswordsAndIssuedTokens() {
#ifndef MIVORA_DEV_BUILD
        QSKIP("The trace is written in development builds only");
#endif
        QLoggingCategory::setFilterRules(QStringLiteral("mivora.http.trace=true"));
        LogCapture log;
        // The token here comes from the server, so this case covers response bodies, while the two
        // calls below cover a form and a JSON request.
        m_server.enqueue(
            ScriptedReply::json(200, R"({"access_token": "issued-token", "token_type": "bearer"})"));
        m_server.enqueue(ScriptedReply::json(201, R"({"id": 1})"));
        const auto client = clientFor(m_server.url());
        const CallOutcome login = outcomeOf(client->post(
            "/auth/login", HttpBody::fromForm({{"username", "a@b.c"}, {"password", "form-secret"}})));
        // The password contains escaped quotes. A mask that stopped at the first quote character
        // would leave the word "quoted" in the trace, which is why that word is searched for
        // below.
        const CallOutcome registration = outcomeOf(client->post(
            "/auth/register",
            HttpBody::fromJsonBytes("{\"email\":\"a@b.c\",\"password\":\"json \\\"quoted\\\" secret\"}")));
        QLoggingCategory::setFilterRules(QStringLiteral("mivora.http.trace=false"));

        // Both calls must have succeeded; otherwise the secrets could be missing simply because
        // little was traced.
        QVERIFY(!login.error && !registration.error);
        const QString trace = log.messages("mivora.http.trace").join('\n');
        QVERIFY2(trace.contains("username=a%40b.c&password=***"), qPrintable(trace));
        QVERIFY2(trace.contains(R"("password":"***")"), qPrintable(trace));
        // The space after the colon is the server's own, so the mask replaces the value and leaves
        // the rest of the text as it was received.
        QVERIFY2(trace.contains(R"("access_token": "***")"), qPrintable(trace));
        for (const char* secret : {"form-secret", "quoted", "issued-token"})
            QVERIFY2(!trace.contains(QLatin1String(secret)), secret);
    }
};

// A QCoreApplication provides the event loop that sockets and timers need, without any window.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
