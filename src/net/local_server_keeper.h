#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Makes sure the app's own local server runs, for as long as the app needs it.
//
// start() looks first for a server of this user that already runs (its port file names a port on
// which this user listens). Failing that, it asks the user's service manager to start
// mivora-server.service over D-Bus and waits for that server's port file; where there is no
// service manager or no such unit, it starts mivora-server itself as a child process, with the
// database in the user's data folder. A child stops with the keeper (and with the app, even when
// the app is killed). A server that stops on its own, or whose listener is gone when a call needs
// it, is started again once; the second loss is reported in error().
class LocalServerKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root owns the local server")
    Q_PROPERTY(bool starting READ isStarting NOTIFY statusChanged)
    Q_PROPERTY(QString error READ error NOTIFY statusChanged)

public:
    enum class Status { Idle, Starting, Running, Failed };

    explicit LocalServerKeeper(QObject* parent = nullptr);
    ~LocalServerKeeper() override;

    Status status() const { return m_status; }
    bool isStarting() const { return m_status == Status::Starting; }
    QString error() const { return m_error; }
    // The port of the running server, 0 when none runs.
    quint16 port() const { return m_status == Status::Running ? m_port : 0; }

    // Starts the search when nothing was started yet; otherwise does nothing.
    void start();

    // The port of the running server, once it runs: starts it when needed, and starts it again
    // when it is found gone. Throws HttpError when it cannot run or the keeper goes away meanwhile.
    static QCoro::Task<quint16> runningPort(QPointer<LocalServerKeeper> keeper);
    // `configured` (the packaged address) turned into the running server's address.
    static QCoro::Task<QString> baseUrl(QPointer<LocalServerKeeper> keeper, QString configured);

signals:
    void statusChanged();

private:
    void attempt();
    void startUserUnit();
    void awaitPortFile();
    void checkPortFile();
    void startChild();
    void readChildOutput();
    void childFinished();
    void lost(const QString& reason);
    void setStatus(Status status);
    void stopWaiting();

    Status m_status = Status::Idle;
    quint16 m_port = 0;
    QString m_error;
    bool m_restarted = false;
    QProcess* m_child = nullptr;
    QByteArray m_childErrors;
    QFileSystemWatcher m_watcher;
    QTimer m_deadline;
};
