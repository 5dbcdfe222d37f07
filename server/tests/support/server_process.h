#pragma once

#include "contract_proxy.h"

#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <memory>

// The real mivora-server, started on an ephemeral loopback port. The port comes from the
// "listening on HOST:PORT" line the server prints once it accepts connections.
//
// When MIVORA_TEST_CONTRACT_PROXY names Prism's executable (and MIVORA_TEST_CONTRACT_DOCUMENT the
// OpenAPI document), a validating proxy is started in front of the server and baseUrl() is the
// proxy's: every request and reply of the suite is then checked against the document.
class ServerProcess {
public:
    ~ServerProcess();

    // Returns an empty text on success, otherwise what went wrong (with the server's stderr).
    QString start(const QString& database, const QStringList& extraArguments = {});
    void stop();
    // SIGKILL: no chance to flush or close anything.
    void kill();

    QUrl baseUrl() const { return m_proxy ? m_proxy->baseUrl() : m_baseUrl; }
    bool behindContractProxy() const { return m_proxy != nullptr; }
    // What the proxy found against the document since the last call; always empty without a proxy.
    QStringList contractViolations() { return m_proxy ? m_proxy->takeViolations() : QStringList(); }
    qint64 pid() const { return m_process.processId(); }

    // Before start(): keeps the server's standard error for readErrorsUntil() instead of
    // forwarding it.
    void captureErrors() { m_captureErrors = true; }
    // Reads the captured standard error until it holds `needle`; returns all read so far.
    QByteArray readErrorsUntil(const QByteArray& needle);

private:
    // Starts the validating proxy in front of the running server when the environment asks for it.
    QString startContractProxy();

    QProcess m_process;
    QUrl m_baseUrl;
    std::unique_ptr<ContractProxy> m_proxy;
    QByteArray m_errors;
    bool m_captureErrors = false;
};
