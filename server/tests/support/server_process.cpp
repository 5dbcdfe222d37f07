/*
 * Runs the server as a child process and learns its address by reading standard output until the
 * listening line appears. start() then calls startContractProxy(), so a proxy is launched only
 * once there is an address to put it in front of. Both return an empty text for success, and
 * stop() or the destructor takes the two down again.
 */
#include "server_process.h"

#include <QRegularExpression>

namespace {
constexpr int startupLimitMs = 30000;
}

ServerProcess::~ServerProcess() {
    stop();
}

QString ServerProcess::start(const QString& database, const QStringList& extraArguments) {
    m_process.setProgram(QStringLiteral(MIVORA_SERVER_EXECUTABLE));
    m_process.setArguments(QStringList{"--listen", "127.0.0.1:0", "--database", database} + extraArguments);
    // The channel mode takes effect at launch, so captureErrors() has no effect on a process
    // already running.
    m_process.setProcessChannelMode(m_captureErrors ? QProcess::SeparateChannels
                                                    : QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted())
        return m_process.errorString();

    static const QRegularExpression line(QStringLiteral(R"(^listening on (\S+):(\d+)$)"));
    QByteArray output;
    while (m_process.state() == QProcess::Running) {
        while (m_process.canReadLine()) {
            const QString text = QString::fromUtf8(m_process.readLine()).trimmed();
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch()) {
                m_baseUrl = QUrl(QStringLiteral("http://%1:%2").arg(m.captured(1), m.captured(2)));
                return startContractProxy();
            }
            output += text.toUtf8() + '\n';
        }
        // The limit is for each wait, so it starts afresh whenever output arrives.
        if (!m_process.waitForReadyRead(startupLimitMs))
            break;
    }
    return QStringLiteral("the server did not report its port; exit code %1; stdout: %2")
        .arg(m_process.exitCode())
        .arg(QString::fromUtf8(output + m_process.readAll()));
}

QString ServerProcess::startContractProxy() {
    m_proxy.reset();
    const QString program = qEnvironmentVariable("MIVORA_TEST_CONTRACT_PROXY");
    if (program.isEmpty())
        return {};
    m_proxy = std::make_unique<ContractProxy>();
    return m_proxy->start(program, qEnvironmentVariable("MIVORA_TEST_CONTRACT_DOCUMENT"), m_baseUrl);
}

QByteArray ServerProcess::readErrorsUntil(const QByteArray& needle) {
    for (;;) {
        m_errors += m_process.readAllStandardError();
        // The text is returned without needle once the process has ended, so callers check it
        // themselves.
        if (m_errors.contains(needle) || m_process.state() != QProcess::Running)
            return m_errors;
        // waitForReadyRead() watches only the current read channel; start() needs standard output,
        // so it is put back.
        m_process.setReadChannel(QProcess::StandardError);
        const bool more = m_process.waitForReadyRead(startupLimitMs);
        m_process.setReadChannel(QProcess::StandardOutput);
        if (!more)
            return m_errors;
    }
}

void ServerProcess::stop() {
    m_proxy.reset();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished())
        kill();
}

void ServerProcess::kill() {
    m_process.kill();
    m_process.waitForFinished();
}
