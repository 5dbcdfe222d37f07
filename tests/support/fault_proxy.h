#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <optional>

class QTcpSocket;

// A loopback HTTP proxy in front of a real server that spoils chosen exchanges the way a slow or
// flaky network does, after the server has done its work: the request always reaches the server.
// Every request goes to the server on a connection of its own; the client's connection stays open
// between requests, as keep-alive leaves it.
class FaultProxy : public QObject {
    Q_OBJECT

public:
    enum class Fault {
        // The answer is kept back for good: the client's receive time-out ends the wait.
        HoldAnswer,
        // The client's connection is closed once the server has answered, the answer unsent.
        DropAfterAnswer,
    };

    explicit FaultProxy(QObject* parent = nullptr);

    // Listens on an ephemeral loopback port in front of `server`. Fails the calling test through its
    // return value.
    bool listen(const QUrl& server);
    QUrl baseUrl() const;

    // The next `times` requests with this method whose path starts with `pathPrefix` meet `fault`
    // (-1: every one of them). A rule replaces an earlier one for the same method and prefix.
    void inject(const QByteArray& method, const QByteArray& pathPrefix, Fault fault, int times = -1);
    void clear() { m_rules.clear(); }

    // How many requests with this method and path prefix the server has answered so far.
    int answered(const QByteArray& method, const QByteArray& pathPrefix) const;

private:
    struct Rule {
        QByteArray method;
        QByteArray pathPrefix;
        Fault fault;
        int times;
    };
    struct Exchange {
        QByteArray method;
        QByteArray path;
    };

    void accept();
    // Takes every complete request off the client's buffer and sends each to the server.
    void readRequests(QTcpSocket* client, QByteArray& buffer);
    void forward(QTcpSocket* client, const QByteArray& request, const Exchange& exchange);
    std::optional<Fault> faultFor(const Exchange& exchange);

    QTcpServer m_server;
    QUrl m_upstream;
    QList<Rule> m_rules;
    QList<Exchange> m_answered;
};
