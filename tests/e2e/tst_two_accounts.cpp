#include "api_client.h"
#include "net/local_server.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One person's session: a home folder, a runtime folder, and the real app started in them with the
// packaged default address and no server running.
class Session {
public:
    explicit Session(const QString& name)
        : m_name(name) {
        QDir(m_home.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(runtime(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ~Session() {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.terminate();
            m_app.waitForFinished(30000);
        }
    }

    void start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString serverFolder = QFileInfo(QStringLiteral(MIVORA_SERVER_EXECUTABLE)).path();
        environment.insert(QStringLiteral("PATH"),
                           serverFolder + u':' + environment.value(QStringLiteral("PATH")));
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(MIVORA_APP_EXECUTABLE), {});
    }

    // The port of the server this session's app started, once it listens.
    std::optional<quint16> serverPort() const {
        const std::optional<quint16> port =
            LocalServer::readPortFile(runtime() + QStringLiteral("/mivora/server.json"));
        return port && LocalServer::isOwnListener(*port) ? port : std::nullopt;
    }

    QString database() const {
        return m_home.path() + QStringLiteral("/.local/share/mivora-server/mivora.sqlite");
    }
    QString name() const { return m_name; }
    QProcess& app() { return m_app; }

private:
    QString runtime() const { return m_home.filePath(QStringLiteral("run")); }

    QString m_name;
    QTemporaryDir m_home;
    QProcess m_app;
};

} // namespace

// Two people signed in at once on one computer, each with the installed app and nothing started by
// hand: each app runs its own server, and each person's records stay in their own home.
class TestTwoAccounts : public QObject {
    Q_OBJECT

private slots:
    void eachAccountKeepsItsOwnDataInItsOwnHome() {
        Session ana(QStringLiteral("Ana"));
        Session bako(QStringLiteral("Bako"));
        ana.start();
        bako.start();
        QTRY_VERIFY_WITH_TIMEOUT(ana.serverPort() && bako.serverPort(), 60000);
        QVERIFY(*ana.serverPort() != *bako.serverPort());

        // The same address and password on both: on a shared server the second sign-up would fail.
        const QDateTime now = QDateTime::currentDateTime();
        std::map<QString, std::unique_ptr<ApiClient>> clients;
        for (Session* session : {&ana, &bako}) {
            auto client = std::make_unique<ApiClient>(
                QUrl(QStringLiteral("http://127.0.0.1:%1").arg(*session->serverPort())));
            QVERIFY(client->signUp(QStringLiteral("famille@example.org")));
            const Reply created = client->post(
                QStringLiteral("/transactions/"),
                transactionBody(session->name() + QStringLiteral("'s rent"), 100, clientDate(now)));
            QCOMPARE(created.status, 201);
            clients[session->name()] = std::move(client);
        }
        for (Session* session : {&ana, &bako}) {
            const QJsonArray seen = everyTransaction(*clients[session->name()]);
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen.first().toObject().value(QStringLiteral("designation")).toString(),
                     session->name() + QStringLiteral("'s rent"));
            QVERIFY2(QFileInfo::exists(session->database()), qPrintable(session->database()));
        }

        // Ana's app goes: its server goes with it, Bako's stays.
        const quint16 anaPort = *ana.serverPort();
        ana.app().terminate();
        QVERIFY(ana.app().waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!LocalServer::isOwnListener(anaPort), 30000);
        QCOMPARE(clients[QStringLiteral("Bako")]->get(QStringLiteral("/auth/me")).status, 200);
    }
};

QTEST_MAIN(TestTwoAccounts)
#include "tst_two_accounts.moc"
