/*
 * Each accepted client gets its own upstream socket, and both directions run through the same
 * pipe, which adds to one shared byte total.
 */
#include "byte_counter.h"

#include <QTcpSocket>

ByteCounter::ByteCounter(QHostAddress target, quint16 targetPort)
    : m_server(this)
    , m_target(std::move(target))
    , m_targetPort(targetPort) {
    connect(&m_server, &QTcpServer::newConnection, this, &ByteCounter::accept);
}

bool ByteCounter::listen() {
    // Port 0 lets the system pick a free port, which port() then reports.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void ByteCounter::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        // A child of the client, so the deleteLater below frees both sockets.
        auto* upstream = new QTcpSocket(client);
        const auto pipe = [this](QTcpSocket* from, QTcpSocket* to) {
            connect(from, &QTcpSocket::readyRead, to, [this, from, to] {
                const QByteArray data = from->readAll();
                m_bytes += data.size();
                to->write(data);
            });
        };
        pipe(client, upstream);
        pipe(upstream, client);
        // Whatever the client sent before the upstream connection was up goes once it is.
        connect(upstream, &QTcpSocket::connected, client, [client, upstream] {
            if (client->bytesAvailable())
                emit client->readyRead();
            (void)upstream;
        });
        // disconnectFromHost first sends what is still waiting to be written.
        connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        upstream->connectToHost(m_target, m_targetPort);
    }
}
