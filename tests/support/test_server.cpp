/*
 * Parses requests off loopback sockets and answers each from test-supplied replies, all driven by
 * the event loop. A reply is picked as soon as the headers are in: query routes first, then plain
 * routes, then the script queue, then a default. Once the body is complete the request is recorded
 * and announced, and the answer is sent, held for release(), or replaced by an abort. Routes stay
 * in place, while queued replies are used up. StalledListener stands apart and only keeps its
 * port's queue full.
 */
#include "test_server.h"

#include <algorithm>

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>

ScriptedReply ScriptedReply::json(int status, QByteArray body) {
    ScriptedReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = std::move(body);
    return reply;
}

QByteArray ReceivedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ReceivedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Parsing state that survives between readyRead signals. An empty `request` means the headers are
// still incomplete; after that, `buffer` holds body bytes only, and `reply` is already chosen.
struct TestServer::Connection {
    QTcpSocket* socket;
    QByteArray buffer;
    std::optional<ReceivedRequest> request;
    qsizetype contentLength = 0;
    std::optional<ScriptedReply> reply;
};

TestServer::TestServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // A bounded buffer lets a stalled read really stop taking bytes from the kernel.
            socket->setReadBufferSize(64 * 1024);
            // Shared ownership through the readyRead lambda keeps this state alive for as long as
            // the socket's connection exists.
            auto connection = std::make_shared<Connection>(Connection{socket, {}, {}, 0, {}});
            connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(*connection); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool TestServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString TestServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + path;
}

void TestServer::route(const QByteArray& method, const QByteArray& path, ScriptedReply reply) {
    // A second route for the same method and path replaces the first.
    m_routes.insert({method, path}, std::move(reply));
}

void TestServer::route(const QByteArray& method, const QByteArray& path, const QByteArray& queryPart,
                       ScriptedReply reply) {
    m_queryRoutes.removeIf([&](const QueryRoute& route) {
        return route.method == method && route.path == path && route.queryPart == queryPart;
    });
    m_queryRoutes.append({method, path, queryPart, std::move(reply)});
}

ScriptedReply TestServer::nextReplyFor(const QByteArray& path) {
    // Two passes over the queue: the first looks for an entry made for this path, the second for
    // one with an empty path. With the queue holding (any, A) and ("/x", B), a request to /x takes
    // B and leaves A for the next one.
    for (const QByteArray& wanted : {path, QByteArray()}) {
        for (qsizetype i = 0; i < m_script.size(); ++i) {
            if (m_script.at(i).first == wanted)
                return m_script.takeAt(i).second;
        }
    }
    return ScriptedReply::json(200, "{}");
}

void TestServer::enqueue(ScriptedReply reply) {
    m_script.append({QByteArray(), std::move(reply)});
}

void TestServer::enqueueFor(const QByteArray& path, ScriptedReply reply) {
    m_script.append({path, std::move(reply)});
}

quint16 TestServer::refusingPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port number is read while the probe still listens; the probe's destructor then closes
    // it, which leaves the port refusing connections.
    return probe.serverPort();
}

void TestServer::onReadyRead(Connection& connection) {
    // Leaving the bytes unread fills the bounded socket buffer, then the kernel's, until the
    // client can send no more.
    if (connection.reply && connection.reply->stallReadingBody)
        return;
    connection.buffer += connection.socket->readAll();
    if (!connection.request) {
        const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
        // Whatever followed the blank line in the same read is the start of the body and stays in
        // the buffer.
        connection.buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        ReceivedRequest request;
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing header gives an empty value, which converts to 0, so a request without a body
        // completes at once.
        connection.contentLength = request.header("Content-Length").toLongLong();
        connection.request = std::move(request);
        const ReceivedRequest& asked = *connection.request;
        const auto byQuery =
            std::find_if(m_queryRoutes.cbegin(), m_queryRoutes.cend(), [&](const QueryRoute& route) {
                return route.method == asked.method && route.path == asked.path &&
                       asked.query.contains(route.queryPart);
            });
        const auto route = m_routes.constFind({asked.method, asked.path});
        // nextReplyFor() removes an entry from the queue, so it is called only when no route
        // matches; routed requests leave the queue untouched.
        connection.reply = byQuery != m_queryRoutes.cend() ? byQuery->reply
                           : route != m_routes.constEnd()  ? *route
                                                           : nextReplyFor(asked.path);
        // Closing the listener stops new connections only; this one is still read and answered.
        if (connection.reply->refuseAfterwards)
            m_server.close();
        // Recorded here with an empty body, since the code below that waits for the body is not
        // reached for a stalled request.
        if (connection.reply->stallReadingBody) {
            m_received.append(*connection.request);
            emit requestReceived();
            return;
        }
    }
    // With a Content-Length of 10 and 4 bytes buffered, this waits; the next readyRead skips the
    // header parsing and adds to the same buffer.
    if (connection.buffer.size() < connection.contentLength)
        return;
    connection.request->body = connection.buffer.left(connection.contentLength);
    m_received.append(*connection.request);
    const ScriptedReply reply = *connection.reply;
    QTcpSocket* socket = connection.socket;
    // Held before the signal, so a test that releases on it finds this answer too.
    if (reply.held)
        m_held.append({socket, reply});
    emit requestReceived();
    if (reply.closeWithoutReply) {
        socket->abort();
        return;
    }
    if (!reply.held)
        answer(socket, reply);
}

QByteArrayList TestServer::receivedPaths() const {
    QByteArrayList paths;
    for (const ReceivedRequest& request : m_received)
        paths.append(request.path);
    return paths;
}

QByteArrayList TestServer::receivedPaths(const QByteArray& prefix) const {
    QByteArrayList paths;
    for (const QByteArray& path : receivedPaths()) {
        if (path.startsWith(prefix))
            paths.append(path);
    }
    return paths;
}

void TestServer::release() {
    // The list is emptied before answering, so each held answer is sent at most once. A socket
    // deleted in the meantime shows up as a null pointer.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, reply] : held) {
        if (socket)
            answer(socket, reply);
    }
}

void TestServer::answer(QTcpSocket* socket, const ScriptedReply& reply) {
    // The socket is the timer's context object, so if it is deleted during the delay the lambda
    // never runs on a dangling pointer.
    QTimer::singleShot(reply.delayBeforeHeaders, socket, [this, socket, reply] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        writeBody(socket, reply.body, reply.delayBetweenBodyBytes);
    });
}

void TestServer::writeBody(QTcpSocket* socket, QByteArray rest, std::chrono::milliseconds pause) {
    // Also ends the byte-by-byte chain. For "abc" and a 10 ms pause, "a" goes out at once, "b"
    // after about 10 ms and "c" after about 20 ms, followed by the close. disconnectFromHost()
    // lets pending bytes go out first.
    if (pause.count() == 0 || rest.size() <= 1) {
        socket->write(rest);
        socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(1));
    // Hands the byte to the kernel now, so that the pause falls between separate writes.
    socket->flush();
    QTimer::singleShot(pause, socket,
                       [this, socket, rest = rest.mid(1), pause] { writeBody(socket, rest, pause); });
}

StalledListener::StalledListener() {
    // With a backlog of zero the kernel queues a single connection; the next handshake is dropped and
    // the connecting side keeps waiting.
    m_server.setListenBacklogSize(0);
    m_server.listen(QHostAddress::LocalHost, 0);
    // Accepting would take the queued connection out and free its place.
    m_server.pauseAccepting();
    for (int i = 0; i < 2; ++i) {
        auto* filler = new QTcpSocket;
        filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        // The result is ignored, because a filler that finds the queue full is expected to time
        // out; each one holds up the constructor for at most 200 ms.
        filler->waitForConnected(200);
        m_fillers.append(filler);
    }
}

StalledListener::~StalledListener() {
    // The fillers have no parent object and must live as long as the listener to keep its queue
    // occupied.
    qDeleteAll(m_fillers);
}

QString StalledListener::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + path;
}
