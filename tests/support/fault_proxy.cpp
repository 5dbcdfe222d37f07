/*
 * Cuts each client's byte stream into complete HTTP requests and relays each one over a fresh
 * loopback socket, then passes on, withholds or drops the finished answer. A rule is matched, and
 * its count spent, when the request is forwarded; its fault acts only once the whole answer is in.
 * The rules and the list of answered exchanges are shared by all client connections. Call listen()
 * first, because it stores the URL whose port the relay connects to.
 */
#include "fault_proxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>
#include <memory>

namespace {

// The length of the complete HTTP message at the start of `buffer`, or -1 while it is incomplete.
// Bodies are framed by Content-Length only, as both the app and the server frame them.
qsizetype messageLength(const QByteArray& buffer, bool isResponse) {
    // With the blank line at offset 40 and a Content-Length of 5, the total is 40 + 4 + 5 = 49: 48
    // buffered bytes give -1, and 60 give 49, the rest belonging to the next message.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return -1;
    qsizetype bodyLength = 0;
    // Splitting on '\n' leaves a '\r' on the lines, which trimmed() takes off before the number is
    // read. Without the header the body length stays 0.
    for (const QByteArray& line : buffer.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            bodyLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    // These statuses carry no body even when a Content-Length is present, so waiting for one would
    // never end.
    if (isResponse && (buffer.startsWith("HTTP/1.1 204") || buffer.startsWith("HTTP/1.1 304")))
        bodyLength = 0;
    const qsizetype total = headerEnd + 4 + bodyLength;
    return buffer.size() >= total ? total : -1;
}

} // namespace

FaultProxy::FaultProxy(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

bool FaultProxy::listen(const QUrl& server) {
    m_upstream = server;
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FaultProxy::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FaultProxy::inject(const QByteArray& method, const QByteArray& pathPrefix, Fault fault, int times) {
    // The replacement goes to the end of the list, which matters because faultFor() takes the
    // first rule that matches.
    m_rules.removeIf(
        [&](const Rule& rule) { return rule.method == method && rule.pathPrefix == pathPrefix; });
    m_rules.append({method, pathPrefix, fault, times});
}

int FaultProxy::answered(const QByteArray& method, const QByteArray& pathPrefix) const {
    return int(std::count_if(m_answered.begin(), m_answered.end(), [&](const Exchange& exchange) {
        return exchange.method == method && exchange.path.startsWith(pathPrefix);
    }));
}

void FaultProxy::accept() {
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // The buffer is owned by the readyRead connection, so it keeps a partial request between
        // signals and goes away with the client socket.
        auto buffer = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, this, [this, client, buffer] {
            buffer->append(client->readAll());
            readRequests(client, *buffer);
        });
    }
}

void FaultProxy::readRequests(QTcpSocket* client, QByteArray& buffer) {
    // One read may hold several requests or only part of one; an incomplete tail stays in the
    // buffer for the next readyRead.
    for (qsizetype length = messageLength(buffer, false); length > 0; length = messageLength(buffer, false)) {
        const QByteArray request = buffer.left(length);
        buffer.remove(0, length);
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        forward(client, request, {requestLine.value(0), requestLine.value(1)});
    }
}

void FaultProxy::forward(QTcpSocket* client, const QByteArray& request, const Exchange& exchange) {
    auto* upstream = new QTcpSocket(this);
    auto answer = std::make_shared<QByteArray>();
    // The client may disconnect and be deleted before the server answers; this pointer then turns
    // null.
    const QPointer<QTcpSocket> to(client);
    const std::optional<Fault> fault = faultFor(exchange);
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, request] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, this, [this, upstream, answer, to, fault, exchange] {
        answer->append(upstream->readAll());
        const qsizetype length = messageLength(*answer, true);
        if (length < 0)
            return;
        // Recorded before the fault is applied, so answered() also counts answers that are held or
        // dropped.
        m_answered.append(exchange);
        upstream->disconnectFromHost();
        upstream->deleteLater();
        if (!to || fault == Fault::HoldAnswer)
            return;
        if (fault == Fault::DropAfterAnswer)
            to->abort();
        else
            to->write(answer->left(length));
    });
    upstream->connectToHost(QHostAddress::LocalHost, quint16(m_upstream.port()));
}

std::optional<FaultProxy::Fault> FaultProxy::faultFor(const Exchange& exchange) {
    for (Rule& rule : m_rules) {
        // A spent rule (times 0) stays in the list but is passed over, so a later matching rule
        // can apply. With times 2, the first two matches meet the fault and the third does not; a
        // negative count is never lowered.
        if (rule.method != exchange.method || !exchange.path.startsWith(rule.pathPrefix) || rule.times == 0)
            continue;
        if (rule.times > 0)
            --rule.times;
        return rule.fault;
    }
    return std::nullopt;
}
