#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <optional>

// One reply as read off the wire.
struct RawReply {
    int status = 0;
    QByteArray head; // status line and headers
    QByteArray body;

    bool closesConnection() const;
};

// A plain TCP connection to the server, for what a well-behaved HTTP client never sends:
// broken framing, silence, a chosen source address.
class RawConnection {
public:
    // Connects to the server at `baseUrl`, from `source` when given (any 127.0.0.0/8 address
    // is a distinct client). Returns false when the connection fails.
    bool open(const QUrl& baseUrl, const QHostAddress& source = {});

    void send(const QByteArray& bytes);
    // Reads one whole reply (Content-Length framed); nothing when the server closes first.
    std::optional<RawReply> readReply();
    // Waits until the server closes the connection; false when it stays open past `limitMs`.
    bool waitForClose(int limitMs = 60000);

private:
    bool fill();

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// A complete request with a Host header; `extraHeaders` lines end in "\r\n".
QByteArray rawRequest(const QByteArray& method, const QByteArray& path, const QByteArray& extraHeaders = {},
                      const QByteArray& body = {});

// POST /auth/login from `source`, as a browser form would send it; returns the status.
int loginFrom(const QUrl& baseUrl, const QHostAddress& source, const QString& email, const QString& password,
              const QByteArray& extraHeaders = {});
