#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <atomic>

// A TCP forwarder on 127.0.0.1 that counts every byte passing through it, both ways: what a program
// pointed at it exchanges with the server behind it.
class ByteCounter : public QObject {
    Q_OBJECT

public:
    ByteCounter(QHostAddress target, quint16 targetPort);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    qint64 bytes() const { return m_bytes.load(); }
    void reset() { m_bytes = 0; }

private:
    void accept();

    // A child, so that it moves along to the thread the forwarder runs on.
    QTcpServer m_server;
    QHostAddress m_target;
    quint16 m_targetPort;
    std::atomic<qint64> m_bytes = 0;
};
