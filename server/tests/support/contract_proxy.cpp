/*
 * Runs the proxy as a child process and learns what it refused by reading its log. start() reads
 * up to the line that names the address, and takeViolations() reads on from there, each time up to
 * the entry of a barrier request it has just sent. Both go through linesUntil(), which consumes
 * the output, so a line is seen once.
 */
#include "contract_proxy.h"

#include <QRegularExpression>
#include <QTcpSocket>

namespace {

// Limits each single wait, not a whole call: output that keeps coming restarts it.
constexpr int waitLimitMs = 60000;
const QString barrierPath = QStringLiteral("/contract-proxy-barrier-");

} // namespace

ContractProxy::~ContractProxy() {
    stop();
}

QString ContractProxy::start(const QString& program, const QString& document, const QUrl& upstream) {
    m_process.setProgram(program);
    // Port 0 lets the system pick a free port; the proxy names it in its "listening" line.
    m_process.setArguments({"proxy", "--errors", "--cors=false", "--host", "127.0.0.1", "--port", "0",
                            document, upstream.toString()});
    // Puts both output streams on one channel, so linesUntil() finds a line whichever stream it
    // was written to.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted())
        return QStringLiteral("%1: %2").arg(program, m_process.errorString());

    const std::optional<QStringList> startup = linesUntil(QStringLiteral("Prism is listening on "));
    if (!startup)
        return QStringLiteral("the contract proxy did not start; exit code %1; output:\n%2")
            .arg(m_process.exitCode())
            .arg(QString::fromUtf8(m_process.readAll()));
    static const QRegularExpression address(QStringLiteral(R"(Prism is listening on (http://\S+))"));
    // The last line returned is the one that matched, and it holds the address with the port the
    // system chose.
    m_baseUrl = QUrl(address.match(startup->constLast()).captured(1));
    return {};
}

std::optional<QStringList> ContractProxy::linesUntil(const QString& needle) {
    QStringList lines;
    for (;;) {
        // Complete lines already buffered are used up before waiting, since waitForReadyRead()
        // reports only new data. Lines after the match stay buffered for the next call.
        while (m_process.canReadLine()) {
            lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
            if (lines.constLast().contains(needle))
                return lines;
        }
        if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(waitLimitMs))
            return std::nullopt;
    }
}

QStringList ContractProxy::takeViolations() {
    // A new number for each call keeps an earlier barrier's entry from ending this read.
    const QString barrier = barrierPath + QString::number(++m_barriers);
    QTcpSocket socket;
    socket.connectToHost(m_baseUrl.host(), quint16(m_baseUrl.port()));
    if (!socket.waitForConnected(waitLimitMs))
        return {QStringLiteral("the contract proxy cannot be reached: %1").arg(socket.errorString())};
    socket.write(QStringLiteral("GET %1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
                     .arg(barrier)
                     .toLatin1());
    // The request asks for the connection to be closed, so its end marks the end of the answer,
    // whose content does not matter.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(waitLimitMs))
        socket.readAll();

    // The trailing space tells barrier 1 from barrier 10.
    const std::optional<QStringList> lines = linesUntil(barrier + QLatin1Char(' '));
    if (!lines)
        return {QStringLiteral("the contract proxy stopped logging:\n%1")
                    .arg(QString::fromUtf8(m_process.readAll()))};
    QStringList violations;
    for (const QString& line : *lines) {
        // The previous barrier's own refusal is no violation.
        if (line.contains(barrierPath))
            continue;
        if (line.contains(QLatin1String("Violation:")) ||
            line.contains(QLatin1String("Request terminated with error")))
            violations.append(line);
    }
    return violations;
}

void ContractProxy::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A process that outlasts the default wait of 30 seconds is killed, then waited for so that it
    // is gone on return.
    if (!m_process.waitForFinished()) {
        m_process.kill();
        m_process.waitForFinished();
    }
}
