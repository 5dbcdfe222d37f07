/*
 * Checks how the app finds, starts, restarts and stops a server of its own, first through
 * LocalServerKeeper alone and then through the login screen. Most tests that run a server begin
 * with an Account, which points the environment at an empty home, so the port file and database
 * belong to that test. The port file links the parties: the server's port and pid are read from
 * it, and a port counts only if this user listens on it. As the keeper works asynchronously, tests
 * wait for a status before they look at files, processes or answers.
 */
#include "api_client.h"
#include "app_window.h"
#include "env/dot_env.h"
#include "net/http_client.h"
#include "net/local_server.h"
#include "net/local_server_keeper.h"
#include "server_process.h"
#include "session/token_storage.h"
#include "task_outcome.h"
#include "test_files.h"
#include "ui_actions.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>
#include <unistd.h>

// Needed for the tests that open the app's window: it links in the QML module's plugin when that
// is built statically.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;
using Status = LocalServerKeeper::Status;

namespace {

// A fresh account's folders for this process: its home (where the data folder is) and its runtime
// folder (where the port file is), as a desktop session sets them.
class Account {
public:
    // Changes the environment of the whole process, which the servers started from it inherit, so
    // an Account must exist before any keeper or Providers. Declare it first in a test: it is then
    // destroyed last, and its folder is removed after the objects using it. The next Account
    // overwrites the variables.
    Account() {
        QDir(m_home.path()).mkdir(QStringLiteral("run"));
        // Access for the owner only, which is what the XDG rules ask of a runtime folder.
        QFile::setPermissions(runtime(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        // Without this variable the data folder falls back to .local/share under HOME, the place
        // database() expects.
        qunsetenv("XDG_DATA_HOME");
    }

    QString home() const { return m_home.path(); }
    QString runtime() const { return m_home.filePath(QStringLiteral("run")); }
    QString portFile() const { return runtime() + QStringLiteral("/mivora/server.json"); }
    QString database() const { return home() + QStringLiteral("/.local/share/mivora-server/mivora.sqlite"); }

    // Read from the file on each call, so it follows a restart. It gives 0 when the file is
    // absent, is not valid JSON or has no pid.
    qint64 serverPid() const {
        QFile file(portFile());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pid")).toInteger();
    }

private:
    QTemporaryDir m_home;
};

// Runs the event loop while it waits, which lets the keeper notice its child process. False when
// the minute passes without the status being reached.
bool waitForStatus(const LocalServerKeeper& keeper, Status status) {
    // A fresh database is created and migrated before the server listens.
    return QTest::qWaitFor([&] { return keeper.status() == status; }, 60000);
}

// Takes the port at the moment of the call: after a restart the address has to be built again.
QUrl addressOf(const LocalServerKeeper& keeper) {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(keeper.port()));
}

// Drops the port and keeps only success or failure, giving the Task<> that is passed to failureOf.
// The pointer is taken by value, so the coroutine holds its own copy while suspended.
QCoro::Task<> portOf(QPointer<LocalServerKeeper> keeper) {
    co_await LocalServerKeeper::runningPort(std::move(keeper));
}

// Keeps only the bits for the group and for others. A folder with mode 0700 gives an empty set;
// 0750 would leave read and execute for the group.
QFile::Permissions permissionsOf(const QString& path) {
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

} // namespace

// The app's own server: found when it runs, started when it does not, started again once after a
// crash, stopped with the app; the app's calls wait for it and never reach another account's server.
class TestLocalServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // As a checkout finds the server: on PATH. The package finds it beside the app.
        const QByteArray serverFolder =
            QFile::encodeName(QFileInfo(QStringLiteral(MIVORA_SERVER_EXECUTABLE)).path());
        // Put in front, so that the server built with these tests is found before any other on
        // PATH.
        qputenv("PATH", serverFolder + ':' + qgetenv("PATH"));
    }

    // What /proc/net/tcp and tcp6 say about a port decides whether the app sends anything there.
    void onlyThisUsersListenerIsTrusted_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<bool>("trusted");
        const QByteArray heading = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                                   "retrnsmt   uid  timeout inode\n";
        const QByteArray ownListener = "   0: 0100007F:A2C3 00000000:0000 0A 00000000:00000000 00:00000000 "
                                       "00000000  1000        0 1 1\n";
        QTest::newRow("this user listens") << heading + ownListener << true;
        QTest::newRow("another user listens")
            << heading + "   0: 0100007F:A2C3 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001  "
                         "0 2 1\n"
            << false;
        // One listener of another user on the same port is enough for a refusal, even beside this
        // user's own. In tcp6 the address has 32 digits, so the port cannot be read at a fixed
        // offset.
        QTest::newRow("another user also listens on tcp6")
            << heading + ownListener +
                   "   1: 00000000000000000000000000000000:A2C3 00000000000000000000000000000000:0000 0A "
                   "00000000:00000000 00:00000000 00000000  1001  0 3 1\n"
            << false;
        // A2C4 is port 41668, one above the port asked for.
        QTest::newRow("another port only")
            << heading + "   0: 0100007F:A2C4 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000  "
                         "0 1 1\n"
            << false;
        // The other user's line has state 01, so its uid must not count against the port.
        QTest::newRow("another user's connection from that port is no listener")
            << heading + ownListener +
                   "   1: 0100007F:A2C3 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1001  0 4 "
                   "1\n"
            << true;
        QTest::newRow("nothing") << heading << false;
    }

    void onlyThisUsersListenerIsTrusted() {
        QFETCH(QByteArray, table);
        QFETCH(bool, trusted);
        // Port and uid are passed in, so the result does not depend on who runs the tests.
        QCOMPARE(LocalServer::isListenerOf(table, 0xA2C3, 1000), trusted);
    }

    void ownListenerIsReadFromTheSystem() {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QVERIFY(LocalServer::isOwnListener(listener.serverPort()));
        // Kept before closing, because a closed QTcpServer reports port 0.
        const quint16 port = listener.serverPort();
        listener.close();
        QVERIFY(!LocalServer::isOwnListener(port));
    }

    void startsItsServerWhenNoneRunsAndStopsItWhenItGoes() {
        Account account;
        // On the heap, so that the test can end the keeper's life while the account's folders
        // still exist to be examined.
        auto keeper = std::make_unique<LocalServerKeeper>();
        keeper->start();
        // start() returns before the server is ready; the port is only used after the wait below.
        QVERIFY(keeper->isStarting());
        QVERIFY(waitForStatus(*keeper, Status::Running));

        QCOMPARE(LocalServer::readPortFile(account.portFile()), std::optional<quint16>(keeper->port()));
        QVERIFY(QFileInfo::exists(account.database()));
        // Nobody else may read the port file's folder or the database's.
        QCOMPARE(permissionsOf(QFileInfo(account.portFile()).path()), QFile::Permissions());
        QCOMPARE(permissionsOf(QFileInfo(account.database()).path()), QFile::Permissions());
        ApiClient api(addressOf(*keeper));
        // 401 is the server's answer to a request without a session: it shows that the server is
        // up and handles requests.
        QCOMPARE(api.get(QStringLiteral("/auth/me")).status, 401);
        const qint64 pid = account.serverPid();
        // Zero and negative numbers mean process groups to kill(), so the pid must be positive
        // before it is used below.
        QVERIFY(pid > 0);

        // A second window of the same account uses that server and starts none of its own.
        {
            LocalServerKeeper second;
            second.start();
            // Checked without waiting: a server that already runs is found within start() itself.
            QCOMPARE(second.status(), Status::Running);
            QCOMPARE(second.port(), keeper->port());
        }
        // The second keeper is gone by now and the server still answers: only the keeper that
        // started it may stop it.
        QCOMPARE(api.get(QStringLiteral("/auth/me")).status, 401);

        // Read while the keeper still exists; the checks after the reset need it.
        const quint16 port = keeper->port();
        keeper.reset();
        // Signal 0 sends nothing and only asks whether the process exists. A child that has ended
        // but was not waited for would still be found, so -1 also shows that the keeper has
        // collected it.
        QCOMPARE(::kill(pid_t(pid), 0), -1);
        QVERIFY(!LocalServer::isOwnListener(port));
        QVERIFY(!QFileInfo::exists(account.portFile()));
    }

    void aCrashIsRestartedOnceThenReported() {
        Account account;
        LocalServerKeeper keeper;
        keeper.start();
        QVERIFY(waitForStatus(keeper, Status::Running));
        const qint64 first = account.serverPid();

        QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
        // The status alone would not do: it can still say Running before the keeper notices the
        // death. Only a different pid in the port file shows the new server.
        QVERIFY(QTest::qWaitFor(
            [&] { return keeper.status() == Status::Running && account.serverPid() != first; }, 60000));
        // Built after the restart, since the new server may listen on another port.
        ApiClient api(addressOf(keeper));
        QCOMPARE(api.get(QStringLiteral("/auth/me")).status, 401);
        // A crash followed by a successful restart leaves no error behind.
        QVERIFY(keeper.error().isEmpty());

        // The second crash uses up the single restart, so the keeper ends in Failed instead of
        // starting a third server.
        QCOMPARE(::kill(pid_t(account.serverPid()), SIGKILL), 0);
        QVERIFY(waitForStatus(keeper, Status::Failed));
        QVERIFY2(keeper.error().startsWith(QStringLiteral("Le serveur local Mivora s'est arrêté : ")),
                 qPrintable(keeper.error()));
        // A call that needs the port now fails instead of waiting, and its message ends with the
        // keeper's own error text.
        const QString thrown = failureOf(portOf(&keeper));
        QVERIFY2(thrown.endsWith(keeper.error()), qPrintable(thrown));
    }

    void aServerThatCannotStartIsReportedWithItsReason() {
        Account account;
        // A folder where the database file should be: SQLite cannot open it.
        QVERIFY(QDir().mkpath(account.database()));
        LocalServerKeeper keeper;
        keeper.start();
        QVERIFY(waitForStatus(keeper, Status::Failed));
        QVERIFY2(keeper.error().contains(QStringLiteral("cannot open the database")),
                 qPrintable(keeper.error()));
    }

    // A server this app did not start (the user service, another window's child) can go away; the
    // next call notices and starts one.
    void aServerGoneWhenACallNeedsItIsStartedAgain() {
        Account account;
        ServerProcess service;
        QTemporaryDir data;
        // This server keeps its database in a folder of its own but writes the account's port
        // file, which is how the keeper finds it.
        QString failure = service.start(data.filePath(QStringLiteral("mivora.sqlite")),
                                        {QStringLiteral("--port-file"), account.portFile()});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        LocalServerKeeper keeper;
        keeper.start();
        QCOMPARE(keeper.status(), Status::Running);
        QCOMPARE(keeper.port(), quint16(service.baseUrl().port()));

        service.stop();
        // Nothing has told the keeper that the server is gone. The call itself has to find out,
        // start another and return the new port.
        const quint16 port = valueOf(LocalServerKeeper::runningPort(&keeper));
        QVERIFY(port != quint16(service.baseUrl().port()));
        QCOMPARE(keeper.status(), Status::Running);
        // The stopped server used another database, so this file shows that the new one was
        // started for the account.
        QVERIFY(QFileInfo::exists(account.database()));
    }

    // The port file names a port where this account does not listen: it is never used.
    void aStalePortFileIsNotFollowed() {
        Account account;
        // No server has run for this account yet, so the folder of the port file has to be made
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(account.portFile()).path()));
        // Listening and closing again yields a port number that was free a moment ago and has no
        // listener now.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 stale = probe.serverPort();
        probe.close();
        QFile file(account.portFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Process 1 exists on any Linux system, so a check that the pid is alive would not reveal
        // the file as stale; the missing listener does.
        file.write(QStringLiteral(R"({"port": %1, "pid": 1})").arg(stale).toUtf8());
        file.close();

        LocalServerKeeper keeper;
        keeper.start();
        QVERIFY(waitForStatus(keeper, Status::Running));
        // The new server has replaced the file's contents, pid included.
        QVERIFY(account.serverPid() != 1);
        QCOMPARE(LocalServer::readPortFile(account.portFile()), std::optional<quint16>(keeper.port()));
    }

    // Which address starts the app's own server: the packaged default one, unless the settings
    // name another. An explicit backend is never started or touched.
    void onlyTheDefaultAddressStartsTheServer_data() {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("addressOverride");
        QTest::addColumn<bool>("started");
        QTest::newRow("packaged default")
            << QByteArray("API_BASE_URL=http://127.0.0.1:8000\n") << QString() << true;
        QTest::newRow("localhost default")
            << QByteArray("API_BASE_URL=http://localhost:8000\n") << QString() << true;
        QTest::newRow("remote in the environment file")
            << QByteArray("API_BASE_URL=https://finance.example.org\n") << QString() << false;
        QTest::newRow("another local port")
            << QByteArray("API_BASE_URL=http://127.0.0.1:8001\n") << QString() << false;
        QTest::newRow("settings override") << QByteArray("API_BASE_URL=http://127.0.0.1:8000\n")
                                           << QStringLiteral("https://finance.example.org") << false;
        // Any override counts as an explicit choice, even one that names the default address, so
        // no server is started.
        QTest::newRow("settings override naming the default address")
            << QByteArray("API_BASE_URL=http://localhost:8000\n") << QStringLiteral("http://127.0.0.1:8000")
            << false;
    }

    void onlyTheDefaultAddressStartsTheServer() {
        QFETCH(QByteArray, env);
        QFETCH(QString, addressOverride);
        QFETCH(bool, started);
        Account account;
        QTemporaryDir prefsDir;
        loadEnvText(prefsDir, env);
        // Written before Providers opens the same file, because the decision is already made when
        // its constructor returns. The temporary store is gone by the end of the statement.
        if (!addressOverride.isEmpty())
            PreferenceStore(prefsDir.filePath(QStringLiteral("prefs.ini")))
                .writeText(QStringLiteral("apiBaseUrlOverride"), addressOverride);
        Providers providers(
            std::make_unique<PreferenceStore>(prefsDir.filePath(QStringLiteral("prefs.ini"))));
        QCOMPARE(providers.localServer()->status() != Status::Idle, started);
        // The client takes its address from a source only when the app runs its own server, whose
        // port is not known beforehand. Otherwise the configured address stands.
        QCOMPARE(providers.httpClient()->config().baseUrlSource != nullptr, started);
        if (started)
            QVERIFY(waitForStatus(*providers.localServer(), Status::Running));
        // Checked after the wait when a server is expected. In the other cases the file must be
        // absent, as nothing was started that could write it.
        QCOMPARE(QFileInfo::exists(account.portFile()), started);
    }

    // A first start on an account with no server: the login screen says the server is starting,
    // and the account is created and signed in through it.
    void firstStartRegistersThroughItsOwnServer() {
        Account account;
        // A token left by an earlier run could sign the app in and skip the login screen this test
        // needs.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        auto app = AppWindow::pastIntroduction(QStringLiteral("http://127.0.0.1:8000"));
        QVERIFY(app->providers().localServer()->isStarting());
        app->load();
        QTRY_VERIFY(app->visibleItem(QStringLiteral("loginScreen")));
        // The server may be ready before the login screen appears, and then the message is rightly
        // absent, so it is only checked while the start is still going on.
        if (app->providers().localServer()->isStarting()) {
            QVERIFY(app->visibleItem(QStringLiteral("localServerStarting")));
            app->screenshot(QStringLiteral("login-local-server-starting"));
        }

        // Does not wait for the server: the form can be filled in during the start, and the
        // request is held until there is a port.
        QVERIFY(click(*app, QStringLiteral("tab_Sign Up")));
        QTRY_VERIFY(app->visibleItem(QStringLiteral("registerScreen")));
        QVERIFY(typeInto(*app, QStringLiteral("fullNameField"), QStringLiteral("Ana Rakoto")));
        QVERIFY(typeInto(*app, QStringLiteral("emailField"), QStringLiteral("ana@example.org")));
        QVERIFY(typeInto(*app, QStringLiteral("passwordField"), QStringLiteral("correct horse")));
        QVERIFY(click(*app, QStringLiteral("createAccountButton")));
        // Allows a minute because the request may include the server's whole start. Registering
        // leads back to the login screen without signing in.
        QTRY_VERIFY_WITH_TIMEOUT(app->visibleItem(QStringLiteral("loginScreen")), 60000);
        QVERIFY(!app->visibleItem(QStringLiteral("localServerStarting")));

        QVERIFY(typeInto(*app, QStringLiteral("emailField"), QStringLiteral("ana@example.org")));
        QVERIFY(typeInto(*app, QStringLiteral("passwordField"), QStringLiteral("correct horse")));
        QTest::keyClick(app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(app->visibleItem(QStringLiteral("dashboardScreen")), 15000);
        QVERIFY(QFileInfo::exists(account.database()));
        // Removes the token stored by this login, so that the next test starts signed out.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
    }

    // The reason the server could not run is on the login screen, where the user waits for it.
    void theLoginScreenShowsWhyTheServerCannotRun() {
        Account account;
        // The same obstacle as in aServerThatCannotStartIsReportedWithItsReason: a folder in the
        // place of the database file.
        QVERIFY(QDir().mkpath(account.database()));
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        auto app = AppWindow::pastIntroduction(QStringLiteral("http://127.0.0.1:8000"));
        app->load();
        QTRY_VERIFY(app->visibleItem(QStringLiteral("loginScreen")));
        // The failure comes first in the keeper and then on the screen, so the status is awaited
        // before the message is looked for.
        QVERIFY(waitForStatus(*app->providers().localServer(), Status::Failed));
        QTRY_VERIFY(app->visibleItem(QStringLiteral("localServerError")));
        // The error takes the place of the starting message; the two must not show together.
        QVERIFY(!app->visibleItem(QStringLiteral("localServerStarting")));
        QVERIFY(shownText(*app, QStringLiteral("localServerErrorText")).contains("cannot open the database"));
        app->providers().theme()->setMode(ThemeMode::Light);
        app->screenshot(QStringLiteral("login-local-server-failed-light"));
        app->providers().theme()->setMode(ThemeMode::Dark);
        app->screenshot(QStringLiteral("login-local-server-failed-dark"));
    }
};

QTEST_MAIN(TestLocalServer)
#include "tst_local_server.moc"
