/*
 * Finds or starts the local server and gives its port to the calls that wait for it. attempt tries
 * three ways in turn: a server already named by the port file, the systemd user unit, then a child
 * process. Whichever works stores m_port and sets Running, and statusChanged wakes the coroutines
 * waiting in runningPort. A server that dies or stops listening goes through lost, which allows
 * one new attempt before Failed. The single timer m_deadline serves both the unit and the child,
 * so its old handler is disconnected before each use.
 */
#include "local_server_keeper.h"

#include "http_error.h"
#include "local_server.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcLocalServer, "mivora.localserver")

namespace {

using namespace std::chrono_literals;

// How long a server may take from its start to its first listening socket; a fresh database is
// created and migrated in that time.
constexpr auto startDeadline = 30s;
// Only the last part of what a child writes on standard error is kept, for the failure text.
constexpr qsizetype keptErrorBytes = 4096;

QString serverProgram() {
    // The package installs both executables side by side; a build or a checkout finds it on PATH.
    const QString besideApp = QCoreApplication::applicationDirPath() + QStringLiteral("/mivora-server");
    if (QFileInfo(besideApp).isExecutable())
        return besideApp;
    return QStandardPaths::findExecutable(QStringLiteral("mivora-server"));
}

// Creates `folder` readable by the user alone when it does not exist; an existing one is left as its
// owner made it.
bool makePrivateFolder(const QString& folder) {
    if (QDir(folder).exists())
        return true;
    // Missing parents get default permissions; only the last folder is private. mkdir gives it
    // mode 0700 from the start, so it is never open to others, even briefly.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    // The second test covers another process, such as the server itself, creating the folder in
    // the meantime.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QDir(folder).exists();
}

QString lastLine(const QByteArray& text) {
    // split() returns at least one element even for empty text, so constLast() is valid and the
    // result is then empty.
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromUtf8(lines.constLast()).trimmed();
}

} // namespace

LocalServerKeeper::LocalServerKeeper(QObject* parent)
    : QObject(parent) {
    m_deadline.setSingleShot(true);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LocalServerKeeper::checkPortFile);
}

LocalServerKeeper::~LocalServerKeeper() {
    if (m_child) {
        // Without this, the exit awaited below would call childFinished, which treats it as a loss
        // and starts a new server.
        m_child->disconnect(this);
        // The server stops cleanly on SIGTERM: it finishes the requests under way.
        m_child->terminate();
        if (!m_child->waitForFinished(5000))
            m_child->kill();
        m_child->waitForFinished(1000);
    }
    // Calls still waiting for the server end as cancelled.
    if (m_status == Status::Starting) {
        // Waiting coroutines read Idle as closing, since start has already moved them past it. The
        // status changes before the signal so that they find the new value.
        m_status = Status::Idle;
        emit statusChanged();
    }
}

void LocalServerKeeper::start() {
    // Every call comes through here, so only the first one starts anything; in the other states
    // this does nothing.
    if (m_status != Status::Idle)
        return;
    setStatus(Status::Starting);
    attempt();
}

// Takes the keeper as a QPointer by value because it may be destroyed during the wait; the pointer
// is tested again after each resumption.
QCoro::Task<quint16> LocalServerKeeper::runningPort(QPointer<LocalServerKeeper> keeper) {
    if (keeper) {
        keeper->start();
        // A port found earlier may no longer be served, so it is checked again before each call
        // uses it. lost either begins a new attempt, which the loop below waits for, or sets
        // Failed.
        if (keeper->m_status == Status::Running && !LocalServer::isOwnListener(keeper->m_port))
            keeper->lost(
                QStringLiteral("nothing of this user listens on port %1 any more").arg(keeper->m_port));
    }
    // A loop, because a change of status need not be the end of the start.
    while (keeper && keeper->m_status == Status::Starting)
        co_await qCoro(keeper.data(), &LocalServerKeeper::statusChanged);
    if (!keeper || keeper->m_status == Status::Idle)
        throw HttpError(HttpError::Kind::Cancelled, QStringLiteral("The app is closing."));
    if (keeper->m_status == Status::Failed)
        throw HttpError(HttpError::Kind::ConnectionError, keeper->m_error);
    co_return keeper->m_port;
}

QCoro::Task<QString> LocalServerKeeper::baseUrl(QPointer<LocalServerKeeper> keeper, QString configured) {
    const quint16 port = co_await runningPort(std::move(keeper));
    co_return LocalServer::baseUrlFor(configured, port);
}

void LocalServerKeeper::attempt() {
    // The port file may be left over from a server that has ended, so its port counts only while
    // this user listens on it.
    if (const std::optional<quint16> found = LocalServer::readPortFile(LocalServer::portFilePath());
        found && LocalServer::isOwnListener(*found)) {
        m_port = *found;
        setStatus(Status::Running);
        return;
    }
    startUserUnit();
}

void LocalServerKeeper::startUserUnit() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        startChild();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("StartUnit"));
    call << QStringLiteral("mivora-server.service") << QStringLiteral("replace");
    // The call is asynchronous so that the interface does not block on the bus. The watcher
    // belongs to the keeper, and the handler is bound to it, so no answer arrives after the keeper
    // is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        if (reply->isError()) {
            // No service manager on this bus, or no such unit installed: the app runs the server.
            qCInfo(lcLocalServer) << "The user service is not available:" << reply->error().message();
            startChild();
        } else {
            // A positive answer means only that the start job was accepted; the port is still to
            // come.
            awaitPortFile();
        }
    });
}

void LocalServerKeeper::awaitPortFile() {
    const QString folder = QFileInfo(LocalServer::portFilePath()).absolutePath();
    if (!makePrivateFolder(folder)) {
        startChild();
        return;
    }
    // The folder is watched rather than the file, which may not exist yet.
    m_watcher.addPath(folder);
    m_deadline.disconnect(this);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // The unit runs but names no port (a unit of an older package, or one that keeps failing).
        qCWarning(lcLocalServer) << "The user service wrote no port file; starting the server as a child";
        stopWaiting();
        startChild();
    });
    m_deadline.start(startDeadline);
    // The file may have been written before the watch began, in which case no change would be
    // reported. Watching first and checking second leaves no gap.
    checkPortFile();
}

void LocalServerKeeper::checkPortFile() {
    const std::optional<quint16> found = LocalServer::readPortFile(LocalServer::portFilePath());
    // Runs on any change in the folder; a file that is absent, incomplete or out of date leaves
    // the wait going.
    if (!found || !LocalServer::isOwnListener(*found))
        return;
    stopWaiting();
    m_port = *found;
    setStatus(Status::Running);
}

void LocalServerKeeper::stopWaiting() {
    m_deadline.stop();
    m_deadline.disconnect(this);
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

void LocalServerKeeper::startChild() {
    const QString program = serverProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("Le serveur local Mivora est introuvable : installez le paquet mivora.");
        setStatus(Status::Failed);
        return;
    }
    const QString portFile = LocalServer::portFilePath();
    if (!makePrivateFolder(LocalServer::dataFolder()) ||
        !makePrivateFolder(QFileInfo(portFile).absolutePath())) {
        m_error = QStringLiteral(
                      "Le serveur local Mivora ne peut pas démarrer : le dossier %1 ne peut pas être créé.")
                      .arg(LocalServer::dataFolder());
        setStatus(Status::Failed);
        return;
    }
    // Text from an earlier child must not end up as the reason for this one's failure.
    m_childErrors.clear();
    m_child = new QProcess(this);
    m_child->setProgram(program);
    // Port 0 lets the system choose a free port, which the child then announces on its standard
    // output.
    m_child->setArguments({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--database"), LocalServer::databasePath(),
                           QStringLiteral("--port-file"), portFile});
    // The server ends with the app, even when the app is killed.
    m_child->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(m_child, &QProcess::readyReadStandardOutput, this, &LocalServerKeeper::readChildOutput);
    connect(m_child, &QProcess::readyReadStandardError, this, [this] {
        m_childErrors += m_child->readAllStandardError();
        m_childErrors = m_childErrors.right(keptErrorBytes);
    });
    connect(m_child, &QProcess::finished, this, &LocalServerKeeper::childFinished);
    connect(m_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never started emits no finished signal. Other errors are ignored here
        // because a crash does emit it, and childFinished must run once per child.
        if (error == QProcess::FailedToStart)
            childFinished();
    });
    m_deadline.disconnect(this);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // The kill leads to childFinished, which takes the last line of this text as the reason,
        // so the delay is what the user reads unless the child writes more before it ends.
        m_childErrors += QStringLiteral("mivora-server n'écoute toujours pas après %1 s\n")
                             .arg(std::chrono::seconds(startDeadline).count())
                             .toUtf8();
        m_child->kill();
    });
    m_deadline.start(startDeadline);
    qCInfo(lcLocalServer) << "Starting" << program;
    // Comes last, once the handlers and the timer are in place: a failed start leads to
    // childFinished, which clears m_child.
    m_child->start();
}

void LocalServerKeeper::readChildOutput() {
    static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
    while (m_child->canReadLine()) {
        const QString line = QString::fromUtf8(m_child->readLine()).trimmed();
        const QRegularExpressionMatch match = listening.match(line);
        if (match.hasMatch() && m_status == Status::Starting) {
            stopWaiting();
            m_port = quint16(match.captured(1).toUInt());
            setStatus(Status::Running);
        }
    }
}

void LocalServerKeeper::childFinished() {
    // Cleared first, so that lost does not try to kill a process that has already ended.
    QProcess* child = std::exchange(m_child, nullptr);
    child->disconnect(this);
    // Deferred because this runs inside one of the child's own signals; the child can still be
    // read below.
    child->deleteLater();
    m_childErrors += child->readAllStandardError();
    QString reason = lastLine(m_childErrors);
    // Without a running program there is neither output nor exit code, only the error of QProcess.
    if (child->error() == QProcess::FailedToStart)
        reason = child->errorString();
    else if (reason.isEmpty())
        reason = child->exitStatus() == QProcess::CrashExit
                     ? QStringLiteral("mivora-server s'est arrêté brutalement")
                     : QStringLiteral("mivora-server s'est arrêté (code %1)").arg(child->exitCode());
    lost(reason);
}

void LocalServerKeeper::lost(const QString& reason) {
    qCWarning(lcLocalServer) << "The local server stopped:" << reason;
    stopWaiting();
    if (QProcess* child = std::exchange(m_child, nullptr)) {
        // A child whose listener is gone serves nobody: it makes room for the next one.
        child->disconnect(this);
        child->kill();
        child->waitForFinished(1000);
        child->deleteLater();
    }
    if (!m_restarted) {
        // Set before the attempt, so that a failure during it ends in Failed instead of starting
        // over. While the status is already Starting, the next line emits nothing and the waiting
        // calls stay suspended through the second attempt.
        m_restarted = true;
        setStatus(Status::Starting);
        attempt();
        return;
    }
    // The wording depends on the status at the time of the loss, so it is chosen before Failed
    // replaces it.
    m_error =
        (m_status == Status::Running ? QStringLiteral("Le serveur local Mivora s'est arrêté : %1")
                                     : QStringLiteral("Le serveur local Mivora n'a pas pu démarrer : %1"))
            .arg(reason);
    setStatus(Status::Failed);
}

void LocalServerKeeper::setStatus(Status status) {
    if (status == m_status)
        return;
    // Stored before the signal goes out, because the receivers read m_status.
    m_status = status;
    emit statusChanged();
}
