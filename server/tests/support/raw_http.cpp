/*
 * Speaks HTTP over a bare socket, so tests control the exact bytes, the source address and the
 * reuse of a connection. Bytes received collect in m_buffer through fill(), and readReply() cuts
 * one reply at a time from its front.
 */
#include "raw_http.h"

#include <QUrlQuery>

namespace {
constexpr int readLimitMs = 60000;
}

bool RawReply::closesConnection() const {
    return head.toLower().contains("\r\nconnection: close");
}

bool RawConnection::open(const QUrl& baseUrl, const QHostAddress& source) {
    // A null source leaves the choice of local address to the system.
    if (!source.isNull() && !m_socket.bind(source))
        return false;
    m_socket.connectToHost(baseUrl.host(), quint16(baseUrl.port()));
    return m_socket.waitForConnected(readLimitMs);
}

void RawConnection::send(const QByteArray& bytes) {
    m_socket.write(bytes);
    m_socket.flush();
}

bool RawConnection::fill() {
    // Bytes that arrived before the server closed the connection are still read; it fails only
    // when nothing is left and nothing more comes.
    if (m_socket.bytesAvailable() == 0 &&
        (m_socket.state() != QAbstractSocket::ConnectedState || !m_socket.waitForReadyRead(readLimitMs)))
        return false;
    m_buffer += m_socket.readAll();
    return true;
}

std::optional<RawReply> RawConnection::readReply() {
    qsizetype end = -1;
    while ((end = m_buffer.indexOf("\r\n\r\n")) < 0) {
        if (!fill())
            return std::nullopt;
    }
    RawReply reply;
    // Keeps the line break of the last header, so each header line ends the same way.
    reply.head = m_buffer.left(end + 2);
    // The code follows "HTTP/1.1 ", which is nine characters long.
    reply.status = reply.head.mid(9, 3).toInt();
    // A reply without a Content-Length is taken to have an empty body.
    qsizetype length = 0;
    for (const QByteArray& line : reply.head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    while (m_buffer.size() < end + 4 + length) {
        if (!fill())
            return std::nullopt;
    }
    reply.body = m_buffer.mid(end + 4, length);
    // Removes just this reply: with the blank line found at 100 and a length of 20, 124 bytes go.
    // What follows belongs to the next pipelined reply.
    m_buffer.remove(0, end + 4 + length);
    return reply;
}

bool RawConnection::waitForClose(int limitMs) {
    // Checked first because waitForDisconnected() returns false on a socket that is already
    // closed.
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    return m_socket.waitForDisconnected(limitMs);
}

// Each line in `extraHeaders` must end with its own CRLF, as the blank line is added straight
// after the headers.
QByteArray rawRequest(const QByteArray& method, const QByteArray& path, const QByteArray& extraHeaders,
                      const QByteArray& body) {
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
    if (!body.isEmpty())
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

// Returns the HTTP status, or 0 when the connection fails or no complete reply arrives.
int loginFrom(const QUrl& baseUrl, const QHostAddress& source, const QString& email, const QString& password,
              const QByteArray& extraHeaders) {
    RawConnection connection;
    if (!connection.open(baseUrl, source))
        return 0;
    QUrlQuery form;
    form.addQueryItem("username", QString::fromUtf8(QUrl::toPercentEncoding(email)));
    form.addQueryItem("password", QString::fromUtf8(QUrl::toPercentEncoding(password)));
    connection.send(rawRequest("POST", "/auth/login",
                               "Content-Type: application/x-www-form-urlencoded\r\n" + extraHeaders,
                               form.query(QUrl::FullyEncoded).toUtf8()));
    const std::optional<RawReply> reply = connection.readReply();
    return reply ? reply->status : 0;
}
