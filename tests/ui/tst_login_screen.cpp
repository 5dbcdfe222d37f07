/*
 * Drives the login form of the real application window with simulated mouse and keyboard input,
 * and compares what it shows with what a loopback server received. Each test gets its own server
 * and window from init(); the server has to listen before the window is built, because the window
 * is given its URL. A test queues its replies before the action that sends the requests, then
 * waits with the QTRY_ macros, since answers arrive through the event loop. A reply marked as held
 * stays on the server until release(), so the screen can be examined while a request is pending.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module has to be referenced by name, or the linker may drop its plugin
// and the engine would not find its types.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// TextInput.Normal and TextInput.Password.
constexpr int echoNormal = 0;
constexpr int echoPassword = 2;
} // namespace

// The login screen on the real root QML, signing in against a scripted loopback server.
class TestLoginScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    bool errorShown() const { return m_app->visibleItem(QStringLiteral("loginError")) != nullptr; }

    // A failed QVERIFY returns from the function it stands in, so here it records the failure and
    // leaves only this helper; the calling test goes on.
    void fillIn(const QString& email, const QString& password) {
        QVERIFY(typeInto(*m_app, QStringLiteral("emailField"), email));
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), password));
    }

    // Signs in with valid credentials and checks that its two requests are all the server ever got:
    // whatever an earlier action had sent would have arrived before them.
    void signInIsAllThatWasSent() {
        m_server->enqueueFor("/auth/login",
                             ScriptedReply::json(200, R"({"access_token":"tok","token_type":"bearer"})"));
        m_server->enqueueFor("/auth/me", ScriptedReply::json(200, R"({"first_name":"Ana"})"));
        fillIn(QStringLiteral("ana@example.org"), QStringLiteral("s3cret"));
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));
        // The user is known only after /auth/me has answered, so both requests have reached the
        // server when the lists below are compared.
        QTRY_VERIFY(m_app->providers().auth()->state().hasUser());
        // Nothing came before the sign-in; the dashboard's own reads follow it.
        QCOMPARE(m_server->receivedPaths().value(0), QByteArray("/auth/login"));
        // Only paths under /auth/ are compared, so the dashboard's reads cannot upset the exact
        // list. Had an earlier click sent a login of its own, the list would begin with two
        // /auth/login entries and the comparison would fail.
        QCOMPARE(m_server->receivedPaths("/auth/"), (QByteArrayList{"/auth/login", "/auth/me"}));
    }

    // A 401 that the server keeps back until release(). Tests wait for heldCount() to reach 1
    // first, which shows that the request has arrived and is still unanswered.
    static ScriptedReply heldRefusal() {
        ScriptedReply refusal = ScriptedReply::json(401, R"({"detail":"Incorrect email or password"})");
        refusal.held = true;
        return refusal;
    }

private slots:
    void init() {
        // The stored token outlives a window, and one left behind would start the application
        // signed in, without the login screen. failureOf() gives an empty string when the task
        // succeeds.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
    }

    void cleanup() {
        // The window goes before the server, as its HTTP client still points there.
        m_app.reset();
        m_server.reset();
    }

    // The messages are checked without waiting, right after the click. That nothing was sent
    // cannot be proved by waiting for it, so a real sign-in follows and has to be the first thing
    // the server saw.
    void emptyFieldsAreRequiredAndNothingIsSent() {
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));

        QCOMPARE(shownText(*m_app, QStringLiteral("emailMessage")), QStringLiteral("Required"));
        QCOMPARE(shownText(*m_app, QStringLiteral("passwordMessage")), QStringLiteral("Required"));
        QVERIFY(!m_app->visibleItem(QStringLiteral("primaryButtonBusy")));
        signInIsAllThatWasSent();
    }

    void credentialsAreSentTrimmed_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("pressEnter");
        QTest::addColumn<QString>("sentEmail");
        QTest::addColumn<QString>("sentPassword");

        QTest::newRow("spaces around both") << "  ana@example.org "
                                            << " s3cret  " << false << "ana@example.org"
                                            << "s3cret";
        // The required check is expected to look at the text as typed: three spaces pass it, and
        // trimming then leaves an empty password.
        QTest::newRow("blank password passes and is sent empty") << "ana@example.org"
                                                                 << "   " << false << "ana@example.org"
                                                                 << "";
        QTest::newRow("Enter submits") << "ana@example.org"
                                       << "s3cret" << true << "ana@example.org"
                                       << "s3cret";
    }

    void credentialsAreSentTrimmed() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, pressEnter);
        QFETCH(QString, sentEmail);
        QFETCH(QString, sentPassword);
        m_server->enqueueFor("/auth/login",
                             ScriptedReply::json(200, R"({"access_token":"tok","token_type":"bearer"})"));
        m_server->enqueueFor("/auth/me",
                             ScriptedReply::json(200, R"({"first_name":"Ana","last_name":"Rakoto"})"));

        fillIn(email, password);
        // The key goes to the window, which hands it to the item with the focus, so this row
        // depends on where fillIn() left the focus.
        if (pressEnter)
            QTest::keyClick(m_app->window(), Qt::Key_Return);
        else
            QVERIFY(click(*m_app, QStringLiteral("loginButton")));

        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
        QCOMPARE(m_app->router().location(), QStringLiteral("/"));
        // The sign-in ends with the profile fetch.
        QTRY_VERIFY(m_app->providers().auth()->state().hasUser());
        // The login is the first request of the sign-in; the profile fetch and the dashboard's
        // reads come after it.
        const ReceivedRequest& login = m_server->received().at(0);
        QCOMPARE(login.path, QByteArray("/auth/login"));
        // The body is form-encoded, where the @ of the address may travel as %40. Full decoding
        // makes the comparison independent of that.
        const QUrlQuery form(QString::fromUtf8(login.body));
        QCOMPARE(form.queryItemValue("username", QUrl::FullyDecoded), sentEmail);
        QCOMPARE(form.queryItemValue("password", QUrl::FullyDecoded), sentPassword);
        // queryItemValue() gives an empty string both for an empty value and for a missing key. In
        // the blank password row only this check tells the two apart.
        QVERIFY(form.hasQueryItem("password"));
    }

    void refusalShowsTheClientErrorTextAndANewAttemptHidesIt() {
        const QByteArray refusal = R"({"detail":"Incorrect email or password"})";
        m_server->enqueue(ScriptedReply::json(401, refusal));
        fillIn(QStringLiteral("ana@example.org"), QStringLiteral("wrong"));
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));
        QTRY_VERIFY(errorShown());

        // The same refusal through the client itself gives the text the screen must show unchanged.
        m_server->enqueue(ScriptedReply::json(401, refusal));
        // The repository is a parameter, not a capture: a coroutine keeps its parameters in its
        // own frame, while captures live in the lambda object and end with it.
        const QString clientText = failureOf([](AuthRepository& repository) -> QCoro::Task<> {
            co_await repository.login(QStringLiteral("ana@example.org"), QStringLiteral("wrong"));
        }(m_app->providers().authRepository()));
        // Had the direct call succeeded, the text would be empty; the prefix makes sure that a
        // real HTTP failure is compared with the screen.
        QVERIFY(clientText.startsWith(QStringLiteral("HttpError [")));
        QCOMPARE(shownText(*m_app, QStringLiteral("loginErrorText")), clientText);
        QCOMPARE(shownText(*m_app, QStringLiteral("emailField")), QStringLiteral("ana@example.org"));

        m_server->enqueue(heldRefusal());
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));
        // From here until release() the new attempt is pending, so the old error has to be gone
        // and the button busy.
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(!errorShown());
        QVERIFY(m_app->visibleItem(QStringLiteral("primaryButtonBusy")));
        m_server->release();
        QTRY_VERIFY(errorShown());
        QVERIFY(!m_app->visibleItem(QStringLiteral("primaryButtonBusy")));
    }

    void anAnswerAfterTheScreenClosedLeavesTheNextScreenAlone() {
        m_server->enqueue(heldRefusal());
        // The refusal passes through the session-expiry hook on its way to the closed form.
        QSignalSpy expired(m_app->providers().httpClient().get(), &HttpClient::sessionExpired);
        fillIn(QStringLiteral("ana@example.org"), QStringLiteral("wrong"));
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(click(*m_app, QStringLiteral("tab_Sign Up")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("registerScreen")));

        m_server->release();
        // The signal shows that the client has handled the refusal. Events queued behind it are
        // then processed, so a late change of screen would already be visible to the checks below.
        QTRY_COMPARE(expired.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_app->router().location(), QStringLiteral("/register"));
        QVERIFY(m_app->visibleItem(QStringLiteral("registerScreen")));
    }

    void eyeButtonShowsThePasswordWithoutChangingIt() {
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral("s3cret")));
        QQuickItem* field = m_app->visibleItem(QStringLiteral("passwordField"));
        QCOMPARE(field->property("echoMode").toInt(), echoPassword);

        // Two clicks take the echo mode from 2 to 0 and back to 2. The text property holds the
        // real characters in either mode, so it can be compared directly.
        QVERIFY(click(*m_app, QStringLiteral("passwordFieldEye")));
        QCOMPARE(field->property("echoMode").toInt(), echoNormal);
        QCOMPARE(field->property("text").toString(), QStringLiteral("s3cret"));
        QVERIFY(click(*m_app, QStringLiteral("passwordFieldEye")));
        QCOMPARE(field->property("echoMode").toInt(), echoPassword);
    }

    void tabMovesThroughTheFieldsInOrder() {
        // The focus may arrive after the screen is visible, and Tab moves on from the focused
        // item, so the key has to wait for it.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("emailField"))->hasActiveFocus());
        QTest::keyClick(m_app->window(), Qt::Key_Tab);
        QVERIFY(m_app->visibleItem(QStringLiteral("passwordField"))->hasActiveFocus());
    }

    void forgotPasswordAndSocialButtonsChangeNothing() {
        for (const char* name : {"forgotPasswordButton", "googleButton", "appleButton"})
            QVERIFY(click(*m_app, QString::fromLatin1(name)));
        QCOMPARE(m_app->router().location(), QStringLiteral("/login"));
        // Besides showing that the three buttons sent nothing, this proves that the form can still
        // sign in after them.
        signInIsAllThatWasSent();
    }

    void signUpTabLeadsToRegister() {
        QVERIFY(click(*m_app, QStringLiteral("tab_Sign Up")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("registerScreen")));
        QCOMPARE(m_app->router().location(), QStringLiteral("/register"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
