#pragma once

#include <QProcess>
#include <QStringList>
#include <QUrl>

// The real mivora-server, started on an ephemeral loopback port. The port comes from the
// "listening on HOST:PORT" line the server prints once it accepts connections.
class ServerProcess {
public:
    ~ServerProcess();

    // Returns an empty text on success, otherwise what went wrong (with the server's stderr).
    QString start(const QString& database, const QStringList& extraArguments = {});
    void stop();
    // SIGKILL: no chance to flush or close anything.
    void kill();

    QUrl baseUrl() const { return m_baseUrl; }
    qint64 pid() const { return m_process.processId(); }

    // Before start(): keeps the server's standard error for readErrorsUntil() instead of
    // forwarding it.
    void captureErrors() { m_captureErrors = true; }
    // Reads the captured standard error until it holds `needle`; returns all read so far.
    QByteArray readErrorsUntil(const QByteArray& needle);

private:
    QProcess m_process;
    QUrl m_baseUrl;
    QByteArray m_errors;
    bool m_captureErrors = false;
};
