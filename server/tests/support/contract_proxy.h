#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <optional>

// Stoplight Prism as a validating proxy in front of a server: `prism proxy --errors` checks every
// request and every reply against the OpenAPI document. A request that breaks the document is
// answered by the proxy itself (422, or 401 without the required token, as application/problem+json)
// and never reaches the server; a reply that breaks it is replaced by a 500. Both are logged, and
// takeViolations() reads them from that log.
class ContractProxy {
public:
    ~ContractProxy();

    // Starts the proxy on a free loopback port; returns an empty text on success, otherwise what went
    // wrong (with the proxy's output).
    QString start(const QString& program, const QString& document, const QUrl& upstream);
    void stop();

    QUrl baseUrl() const { return m_baseUrl; }

    // The violations logged since the last call, one line each. The proxy logs asynchronously, so a
    // request to a path the document lacks is sent first as a barrier: its entry comes after those of
    // every request answered before it.
    QStringList takeViolations();

private:
    // Reads the proxy's output up to the next line holding `needle`; returns the lines before it.
    std::optional<QStringList> linesUntil(const QString& needle);

    QProcess m_process;
    QUrl m_baseUrl;
    int m_barriers = 0;
};
