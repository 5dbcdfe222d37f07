/*
 * Runs the server as a process of its own and writes requests to it byte by byte over raw sockets,
 * so that a test can stop halfway, lie about a length or stay silent. Each test follows the same
 * path: init() makes a fixture, start() launches the server with the flags under test, then a
 * RawConnection sends bytes and the reply status, the closing of the connection, or both are
 * checked. GET /auth/me without a token serves as the probe throughout: its 401 proves that the
 * request was read and routed. The limits on bodies are tested at their defaults, while those on
 * headers, idle time and connections are lowered by flags to keep the tests small.
 */
#include "fixture.h"
#include "raw_http.h"

#include <QtTest>

// What one client may cost the server: bodies and headers over their limits, silent or slow
// connections, too many connections, and framing that could be read two ways.
class LimitsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and, where a _data slot supplies rows, before
    // each row, so no row sees the connections or database records of another.
    void init();
    void oversizedBodyIsAnsweredBeforeItIsSent_data();
    void oversizedBodyIsAnsweredBeforeItIsSent();
    void chunkedBodies_data();
    void chunkedBodies();
    void importRoutesTakeLargerBodies_data();
    void importRoutesTakeLargerBodies();
    void headerBlockOverLimitIsRefused();
    void silentConnectionsAreClosed_data();
    void silentConnectionsAreClosed();
    void connectionCloseIsHonoured_data();
    void connectionCloseIsHonoured();
    void malformedFramingIsRefused_data();
    void malformedFramingIsRefused();
    void connectionsPerAddressAreCapped();
    void totalConnectionsAreCapped();

private:
    // Starts a server with these flags on a fresh database.
    void start(const QStringList& arguments = {});
    // Meaningful once start() has succeeded, so each test calls start() before it opens a
    // connection.
    QUrl url() const { return m_fixture->server().baseUrl(); }

    // Stays null when init() skips. Otherwise it lives until the next init() replaces it, so a
    // test may query the database after its last reply.
    std::unique_ptr<Fixture> m_fixture;
};

namespace {

// A complete registration that the server accepts with 201; chunkedBodies() relies on that to show
// that the decoded body arrived intact.
const QByteArray registration = R"({"email":"chunked@example.org","password":"long enough password",)"
                                R"("first_name":"A","last_name":"B","currency":"Ar"})";

// Encodes a body in chunks of at most 4096 bytes, each preceded by its size in hexadecimal. A body
// of 5000 bytes becomes a chunk marked "1000" and one of 904 bytes marked "388", then the closing
// zero chunk. An empty body yields the closing chunk alone.
QByteArray chunked(const QByteArray& body) {
    QByteArray encoded;
    for (qsizetype at = 0; at < body.size(); at += 4096) {
        const QByteArray chunk = body.mid(at, 4096);
        encoded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// Sockets the server process holds: listening, connected clients and database connections.
int socketsHeldBy(qint64 pid) {
    // Linux shows each open descriptor of a process as a symbolic link in this directory, and a
    // socket's link reads "socket:[inode]".
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    int sockets = 0;
    // Without QDir::System the listing would leave out links that lead to sockets rather than to
    // ordinary files or directories.
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        // Qt returns the target as an absolute path, with the directory put before "socket:[",
        // hence a search within the text rather than a test of its start.
        if (fd.symLinkTarget().contains("socket:["))
            ++sockets;
    }
    return sockets;
}

} // namespace

void LimitsTest::init() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    // The new fixture is built before the assignment destroys the previous one, so the two exist
    // side by side for a moment.
    m_fixture = std::make_unique<Fixture>();
}

void LimitsTest::start(const QStringList& arguments) {
    const QString failure = m_fixture->start(arguments);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void LimitsTest::oversizedBodyIsAnsweredBeforeItIsSent_data() {
    QTest::addColumn<QByteArray>("headers");

    // Both lengths exceed the default limit of 65536 bytes. The second row also promises to hold
    // the body back until the server says 100 Continue, and the final 413 must come in place of
    // that interim answer.
    QTest::newRow("500 MB") << QByteArray("Content-Length: 500000000\r\n");
    QTest::newRow("70 KB, waiting for 100 Continue")
        << QByteArray("Content-Length: 70000\r\nExpect: 100-continue\r\n");
}

void LimitsTest::oversizedBodyIsAnsweredBeforeItIsSent() {
    QFETCH(QByteArray, headers);

    start();
    RawConnection connection;
    QVERIFY(connection.open(url()));
    // Only the headers go out: the answer must come without the server waiting for the body.
    connection.send("POST /auth/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                    headers + "\r\n");
    const std::optional<RawReply> reply = connection.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, 413);
    // The announced body never comes, so the connection cannot be reused: whatever the client sent
    // next would count as part of that body.
    QVERIFY(reply->closesConnection());
    QVERIFY(connection.waitForClose());
    // A separate client still gets its normal answer, so the refusal cost one connection and not
    // the service.
    QCOMPARE(m_fixture->client()->get("/auth/me").status, 401);
}

void LimitsTest::importRoutesTakeLargerBodies_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("status");

    // Without a token: a body within the route's limit is read whole and then refused as unauthorised.
    QTest::newRow("batch of 200 KB") << QByteArray("/transactions/batch") << qint64(200 * 1024) << 401;
    // 200 KB is 204800 bytes, above the general limit of 65536 and below the 1048576 of the import
    // routes. The same size therefore gives 401 on these two routes and 413 on the plain create
    // route.
    QTest::newRow("check of 200 KB") << QByteArray("/transactions/import-check") << qint64(200 * 1024) << 401;
    QTest::newRow("create of 200 KB") << QByteArray("/transactions/") << qint64(200 * 1024) << 413;
    // Exactly 1048576 bytes still passes; the next row adds a single byte and is refused, which
    // fixes the limit as inclusive.
    QTest::newRow("batch of 1 MiB") << QByteArray("/transactions/batch") << qint64(1024 * 1024) << 401;
    QTest::newRow("batch over 1 MiB") << QByteArray("/transactions/batch") << qint64(1024 * 1024 + 1) << 413;
}

void LimitsTest::importRoutesTakeLargerBodies() {
    QFETCH(QByteArray, path);
    QFETCH(qint64, bytes);
    QFETCH(int, status);

    start();
    RawConnection connection;
    QVERIFY(connection.open(url()));
    // A body past every limit is answered before it is sent (see oversizedBodyIsAnsweredBeforeItIsSent).
    if (bytes > 1024 * 1024)
        connection.send(
            rawRequest("POST", path,
                       "Content-Type: application/json\r\nExpect: 100-continue\r\nContent-Length: " +
                           QByteArray::number(bytes) + "\r\n"));
    else
        connection.send(
            rawRequest("POST", path, "Content-Type: application/json\r\n", QByteArray(bytes, ' ')));
    const std::optional<RawReply> reply = connection.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    // The message must name the limit of the route that refused, not merely the general one.
    if (status == 413)
        QVERIFY2(reply->body.contains(path.endsWith("batch") ? "1048576 bytes" : "65536 bytes"), reply->body);
}

void LimitsTest::chunkedBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("within the limit") << registration << 201;
    // Leading spaces are legal in JSON, so size is the only reason to refuse this body. No
    // Content-Length announces it, so the server has to count the bytes as the chunks arrive.
    QTest::newRow("over the limit") << QByteArray(100 * 1024, ' ') + registration << 413;
}

void LimitsTest::chunkedBodies() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    start();
    RawConnection connection;
    QVERIFY(connection.open(url()));
    connection.send(rawRequest("POST", "/auth/register",
                               "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n") +
                    chunked(body));
    const std::optional<RawReply> reply = connection.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
}

void LimitsTest::headerBlockOverLimitIsRefused() {
    start({"--max-header-bytes", "4096"});
    RawConnection within;
    QVERIFY(within.open(url()));
    // 3000 bytes of padding plus the request line and other headers stay under 4096, whereas the
    // 5000 below exceed it on their own.
    within.send(rawRequest("GET", "/auth/me", "X-Padding: " + QByteArray(3000, 'a') + "\r\n"));
    QCOMPARE(within.readReply()->status, 401);

    RawConnection beyond;
    QVERIFY(beyond.open(url()));
    beyond.send(rawRequest("GET", "/auth/me", "X-Padding: " + QByteArray(5000, 'a') + "\r\n"));
    const std::optional<RawReply> reply = beyond.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, 431);
    QVERIFY(beyond.waitForClose());
}

void LimitsTest::silentConnectionsAreClosed_data() {
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("nothing sent") << QByteArray();
    // The blank line that ends the headers is missing, so the request never becomes complete. The
    // next row completes its headers but sends 9 of the 100 bytes announced.
    QTest::newRow("half a header") << QByteArray("GET /auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QTest::newRow("half a body") << QByteArray("POST /auth/register HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Content-Length: 100\r\n\r\n{\"email\":");
}

void LimitsTest::silentConnectionsAreClosed() {
    QFETCH(QByteArray, sent);

    start({"--idle-timeout", "1"});
    RawConnection connection;
    QVERIFY(connection.open(url()));
    if (!sent.isEmpty())
        connection.send(sent);
    QVERIFY(connection.waitForClose());
}

void LimitsTest::connectionCloseIsHonoured_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closes");

    // HTTP/1.1 keeps a connection open unless told otherwise, while HTTP/1.0 closes it by default
    // and needs no Host header.
    QTest::newRow("HTTP/1.1") << rawRequest("GET", "/auth/me") << false;
    QTest::newRow("Connection: close") << rawRequest("GET", "/auth/me", "Connection: close\r\n") << true;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /auth/me HTTP/1.0\r\n\r\n") << true;
}

void LimitsTest::connectionCloseIsHonoured() {
    QFETCH(QByteArray, request);
    QFETCH(bool, closes);

    start();
    RawConnection connection;
    QVERIFY(connection.open(url()));
    connection.send(request);
    QCOMPARE(connection.readReply()->status, 401);
    if (closes) {
        QVERIFY(connection.waitForClose());
    } else {
        // A second answer on the same socket proves that the connection was really kept.
        connection.send(request);
        QCOMPARE(connection.readReply()->status, 401);
    }
}

void LimitsTest::malformedFramingIsRefused_data() {
    QTest::addColumn<QByteArray>("request");

    const QByteArray head = "POST /auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n";
    // Exactly 35 bytes long, so rows that announce 35 are refused for their framing and not for a
    // wrong count.
    const QByteArray form = "username=a%40example.org&password=x";
    QTest::newRow("two different Content-Length")
        << head + "Content-Length: 10\r\nContent-Length: 35\r\n\r\n" + form;
    QTest::newRow("Content-Length twice") << head + "Content-Length: 35\r\nContent-Length: 35\r\n\r\n" + form;
    QTest::newRow("Content-Length not a number") << head + "Content-Length: 35x\r\n\r\n" + form;
    QTest::newRow("negative Content-Length") << head + "Content-Length: -1\r\n\r\n" + form;
    // Chunked, the form takes 46 bytes. A reader going by Content-Length would stop after 35 and
    // take the last 11 for the start of another request.
    QTest::newRow("Content-Length and chunked")
        << head + "Content-Length: 35\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(form);
    QTest::newRow("unknown transfer coding") << head + "Transfer-Encoding: gzip\r\n\r\n" + form;
    QTest::newRow("request line with a fourth part")
        << QByteArray("GET /auth/me HTTP/1.1 extra\r\nHost: 127.0.0.1\r\n\r\n");
    QTest::newRow("request line without version") << QByteArray("GET /auth/me\r\n\r\n");
    QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET /auth/me HTTP/1.1\r\n\r\n");
}

void LimitsTest::malformedFramingIsRefused() {
    QFETCH(QByteArray, request);

    start();
    RawConnection connection;
    QVERIFY(connection.open(url()));
    // A second request follows: a server that misread the framing would answer it too.
    connection.send(request + rawRequest("GET", "/auth/me"));
    const std::optional<RawReply> reply = connection.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, 400);
    QVERIFY(connection.waitForClose());
    // The form holds a login that would fail. No recorded failure means that the body was not
    // acted upon before the refusal.
    QCOMPARE(m_fixture->database().value("SELECT COUNT(*) FROM login_failures").toInt(), 0);
}

void LimitsTest::connectionsPerAddressAreCapped() {
    start({"--max-connections-per-address", "2"});
    const QHostAddress crowd("127.0.0.2");
    RawConnection first;
    RawConnection second;
    for (RawConnection* held : {&first, &second}) {
        QVERIFY(held->open(url(), crowd));
        held->send(rawRequest("GET", "/auth/me"));
        QCOMPARE(held->readReply()->status, 401);
    }

    RawConnection third;
    // Opening succeeds even over the cap; the refusal shows in the request going unanswered.
    QVERIFY(third.open(url(), crowd));
    third.send(rawRequest("GET", "/auth/me"));
    QVERIFY(!third.readReply());

    // An answer to another address, while the first two connections are still held, shows that the
    // cap counts per address and not overall.
    RawConnection elsewhere;
    QVERIFY(elsewhere.open(url(), QHostAddress("127.0.0.3")));
    elsewhere.send(rawRequest("GET", "/auth/me"));
    QCOMPARE(elsewhere.readReply()->status, 401);
}

void LimitsTest::totalConnectionsAreCapped() {
    start({"--max-connections", "3"});
    const qint64 pid = m_fixture->server().pid();
    // Taken before any client connects, this baseline covers the listening and database sockets,
    // so that later growth is due to clients alone.
    const int idle = socketsHeldBy(pid);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>());
        QVERIFY(held.back()->open(url(), QHostAddress(QString("127.0.0.%1").arg(10 + i))));
        held.back()->send(rawRequest("GET", "/auth/me"));
        QCOMPARE(held.back()->readReply()->status, 401);
    }

    // The kernel completes the handshake, but the server leaves the fourth client waiting
    // rather than take a descriptor beyond its cap.
    RawConnection waiting;
    QVERIFY(waiting.open(url(), QHostAddress("127.0.0.20")));
    waiting.send(rawRequest("GET", "/auth/me"));
    QCOMPARE(socketsHeldBy(pid), idle + 3);

    // Closing one held connection frees a place. The waiting client sends nothing more: its
    // request, already sent, is answered once the server takes the connection.
    held.front().reset();
    const std::optional<RawReply> reply = waiting.readReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, 401);
}

QTEST_GUILESS_MAIN(LimitsTest)
#include "tst_limits.moc"
