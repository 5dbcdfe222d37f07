#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <utility>

class QTcpSocket;

// How the server answers one request, in the order the requests arrive.
struct ScriptedReply {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait before writing the status line and headers.
    std::chrono::milliseconds delayBeforeHeaders{0};
    // Write the body one byte at a time with this pause between bytes.
    std::chrono::milliseconds delayBetweenBodyBytes{0};
    // Close the connection once the request has been read, without answering.
    bool closeWithoutReply = false;
    // Stop reading once the request's headers are in: the client's body stalls in the socket buffers.
    bool stallReadingBody = false;
    // Stop listening once this request is in, so later connections are refused.
    bool refuseAfterwards = false;
    // Keep the answer until the test calls release(): the test decides when it lands.
    bool held = false;

    static ScriptedReply json(int status, QByteArray body);
};

// What the server received, byte for byte.
struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the first header named `name` (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port that a test scripts per request. Unscripted
// requests get 200 with the JSON body {}. Every connection is closed after its answer.
class TestServer : public QObject {
    Q_OBJECT

public:
    explicit TestServer(QObject* parent = nullptr);

    // Starts listening on `port` (0: any free port). Fails the calling test through its return value.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path = QString()) const;

    // The answer to the next request, whatever its path.
    void enqueue(ScriptedReply reply);
    // The answer to the next request to `path` (without the query), taken before any answer for
    // whatever path: requests sent together reach the server in no fixed order.
    void enqueueFor(const QByteArray& path, ScriptedReply reply);
    // Every request with this method and path gets `reply`, whatever the queue holds: screens that
    // fetch several things at once are answered whatever the order their requests arrive in.
    void route(const QByteArray& method, const QByteArray& path, ScriptedReply reply);
    // Like route(), for the requests whose query holds `queryPart` ("imprevu=true"); these routes
    // come first.
    void route(const QByteArray& method, const QByteArray& path, const QByteArray& queryPart,
               ScriptedReply reply);
    const QList<ReceivedRequest>& received() const { return m_received; }
    // The paths of the requests received so far, in arrival order.
    QByteArrayList receivedPaths() const;
    // Those of them that start with `prefix`, such as "/auth/" apart from what screens read.
    QByteArrayList receivedPaths(const QByteArray& prefix) const;

    // Requests whose answer is held, waiting for release().
    qsizetype heldCount() const { return m_held.size(); }
    // Answers every held request, in arrival order; an answer whose client has gone is dropped.
    void release();

    // A port on 127.0.0.1 where nothing listens, so connecting is refused.
    static quint16 refusingPort();

signals:
    // Emitted when a request has been read (for a stalled body: once its headers are in).
    void requestReceived();

private:
    struct Connection;
    void onReadyRead(Connection& connection);
    void answer(QTcpSocket* socket, const ScriptedReply& reply);
    void writeBody(QTcpSocket* socket, QByteArray rest, std::chrono::milliseconds pause);
    ScriptedReply nextReplyFor(const QByteArray& path);

    QTcpServer m_server;
    // In the order enqueued, each with its path (empty: any).
    QList<std::pair<QByteArray, ScriptedReply>> m_script;
    QHash<std::pair<QByteArray, QByteArray>, ScriptedReply> m_routes;
    struct QueryRoute {
        QByteArray method;
        QByteArray path;
        QByteArray queryPart;
        ScriptedReply reply;
    };
    QList<QueryRoute> m_queryRoutes;
    QList<ReceivedRequest> m_received;
    QList<std::pair<QPointer<QTcpSocket>, ScriptedReply>> m_held;
};

// A listening port whose accept queue is full, so a new connection is never established: the
// client's connect phase stalls.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path = QString()) const;

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_fillers;
};
