#include "app_window.h"
#include "query/query_watch.h"
#include "task_result.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
// `count` transactions with the ids first, first + 1, ...
QByteArray transactions(int first, int count) {
    QByteArrayList records;
    for (int id = first; id < first + count; ++id)
        records.append(R"({"id":)" + QByteArray::number(id) + R"(,"date":"2024-03-05T10:00:00","amount":1})");
    return '[' + records.join(',') + ']';
}
} // namespace

// The window, and the root with it, go while a request is on its way; its answer lands afterwards, as
// at every close of the application. Built with AddressSanitizer (scripts/test), a continuation that
// touches a freed object fails the run instead of passing by luck.
class TestTeardownInFlight : public QObject {
    Q_OBJECT

    TokenStorage m_tokens;
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;
    qsizetype m_startRequests = 0;

    void hold(int status, const QByteArray& body) {
        ScriptedReply reply = ScriptedReply::json(status, body);
        reply.held = true;
        m_server->enqueue(reply);
    }

    // Starts the application on a stored session; its profile comes back at once, and so do the
    // dashboard's reads. Then it leaves the dashboard for the settings, which read nothing, so that
    // the requests that follow are the test's own.
    void startSignedIn() {
        QVERIFY(!resultOf(m_tokens.saveToken(QStringLiteral("tok"))).failed());
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana"})"));
        m_server->enqueueFor("/analytics/summary", ScriptedReply::json(200, R"({"monthly":[]})"));
        m_server->enqueueFor("/history/", ScriptedReply::json(200, R"({"items":[],"next":null})"));
        m_server->enqueueFor("/history/count", ScriptedReply::json(200, R"({"count":0})"));
        m_server->enqueueFor("/analytics/categories", ScriptedReply::json(200, "[]"));
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->state().hasUser());
        QTRY_COMPARE(m_server->received().size(), 5);
        m_app->router().go(QStringLiteral("/settings"));
        QTRY_VERIFY(!m_app->object(QStringLiteral("dashboardScreen")));
        // The dashboard's view model goes after its item: until then its reads stay cached.
        QueryRegistry* queries = m_app->providers().queries();
        QTRY_VERIFY(queries->recentHistoryProvider()->watchers() == 0 &&
                    queries->dashboardAnalyticsProvider()->watchers() == 0 &&
                    queries->monthExpensesProvider()->watchers() == 0 &&
                    queries->newHistoryEntriesProvider()->watchers() == 0);
        m_startRequests = m_server->received().size();
    }

    // The paths the test itself caused, after the start.
    QByteArrayList pathsSinceStart() const { return m_server->receivedPaths().mid(m_startRequests); }

    // A watch that ends with the window, as a screen's does.
    void watch(QueryBase* query) { new QueryWatch(query, m_app->window()->contentItem()); }

    int transactionPagesAsked() const { return int(pathsSinceStart().count(QByteArray("/transactions/"))); }

private slots:
    void init() {
        QVERIFY(!resultOf(m_tokens.deleteToken()).failed());
        m_startRequests = 0;
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        m_app.reset();
        m_server.reset();
    }

    void answersLandingAfterTheWindowClosedTouchNothing_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("sign-in") << "login";
        QTest::newRow("profile fetch at start-up") << "me";
        QTest::newRow("query fetch") << "query";
        QTest::newRow("walk over every transactions page") << "walk";
        QTest::newRow("answer 401") << "401";
    }

    void answersLandingAfterTheWindowClosedTouchNothing() {
        QFETCH(QString, request);
        if (request == "login") {
            hold(200, R"({"access_token":"tok"})");
            m_app = AppWindow::pastIntroduction(m_server->url());
            m_app->load();
            QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
            QVERIFY(
                UiActions::typeInto(*m_app, QStringLiteral("emailField"), QStringLiteral("ana@example.org")));
            QVERIFY(UiActions::typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral("pw")));
            QVERIFY(UiActions::click(*m_app, QStringLiteral("loginButton")));
        } else if (request == "me") {
            QVERIFY(!resultOf(m_tokens.saveToken(QStringLiteral("tok"))).failed());
            hold(200, R"({"first_name":"Ana"})");
            m_app = AppWindow::pastIntroduction(m_server->url());
            m_app->load();
        } else {
            startSignedIn();
            QueryRegistry* queries = m_app->providers().queries();
            if (request == "query") {
                hold(200, "[]");
                watch(queries->budgetsProvider());
            } else if (request == "walk") {
                // A window with a cursor: the walk goes on to the next one.
                m_server->enqueue(
                    ScriptedReply::json(200, R"({"items":)" + transactions(0, 20) + R"(,"next":"c1"})"));
                hold(200, R"({"items":)" + transactions(20, 20) + R"(,"next":"c2"})");
                watch(queries->monthUnforeseenProvider());
            } else {
                hold(401, R"({"detail":"Could not validate credentials"})");
                watch(queries->historyListProvider());
            }
        }
        QTRY_COMPARE(m_server->heldCount(), 1);
        // Every call holds its client until it ends: once the client is gone, so are the calls.
        const std::weak_ptr<HttpClient> client = m_app->providers().httpClient();

        m_app.reset();
        m_server->release();
        QTRY_VERIFY(client.expired());

        if (request == "login")
            QCOMPARE(*resultOf(m_tokens.readToken()).value, std::nullopt);
        if (request == "walk")
            QCOMPARE(transactionPagesAsked(), 2);
    }

    // A confirmation is open when the window closes: its waiter hears "no" instead of waiting forever.
    void aDialogGoingWithTheWindowEndsItsWait() {
        startSignedIn();
        bool confirmed = true;
        bool ended = false;
        const auto ask = [&](QCoro::Task<bool> asked) -> QCoro::Task<> {
            confirmed = co_await std::move(asked);
            ended = true;
        };
        QCoro::Task<> asking = ask(m_app->providers().dialogs()->confirm(
            QStringLiteral("Déconnexion"), QStringLiteral("Sûr ?"), QStringLiteral("Déconnexion")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));

        m_app.reset();
        QTRY_VERIFY(ended);
        QVERIFY(!confirmed);
    }

    void aTokenReadEndingAfterTheWindowClosedTouchesNothing() {
        startSignedIn();
        // A stored token is being read when the window goes.
        QCoro::Task<> reading = m_app->providers().auth()->load();

        m_app.reset();
        const auto ended = resultOf(std::move(reading));

        QVERIFY2(!ended.failed(), qPrintable(ended.error()));
        QCOMPARE(pathsSinceStart(), QByteArrayList());
    }
};

QTEST_MAIN(TestTeardownInFlight)
#include "tst_teardown_in_flight.moc"
