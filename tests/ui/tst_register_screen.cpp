/*
 * Fills in the register form of the real application window and checks the JSON that reaches a
 * loopback server, the messages on screen and the way to the login screen. init() starts each test
 * signed out, with a new server and window, and opens the form by its route. Tests queue a reply,
 * type through fillIn(), submit, and wait for the screen to change before they read the server's
 * list of requests. That order matters: the list is complete only once the answer has had its
 * effect.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

// Without this reference the linker could leave out the static QML module's plugin, and the root
// QML would not load.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// The register screen on the real root QML, creating accounts on a scripted loopback server.
class TestRegisterScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    // The email and the password are typed with a space at each end, so tests that inspect the
    // request also check the trimming. The space inside "correct horse" has to survive.
    void fillIn(const QString& fullName) {
        QVERIFY(typeInto(*m_app, QStringLiteral("fullNameField"), fullName));
        QVERIFY(typeInto(*m_app, QStringLiteral("emailField"), QStringLiteral(" ana@example.org ")));
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral(" correct horse ")));
    }

    void chooseCurrency(const QString& currency) {
        QVERIFY(click(*m_app, QStringLiteral("currencyField")));
        // A popup counts as opened only when its opening transition has ended. Clicking an entry
        // before that could miss it while the menu is still moving.
        QTRY_VERIFY(m_app->object(QStringLiteral("currencyMenu"))->property("opened").toBool());
        QVERIFY(click(*m_app, QStringLiteral("currency_") + currency));
        QTRY_COMPARE(m_app->visibleItem(QStringLiteral("currencyField"))->property("currentText").toString(),
                     currency);
    }

private slots:
    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        // A signed-out start leads to the login screen, so the form under test is reached through
        // the router.
        m_app->router().go(QStringLiteral("/register"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("registerScreen")));
    }

    void cleanup() {
        m_app.reset();
        m_server.reset();
    }

    // No reply is queued before the empty submit, and the messages have to be there right after
    // the click.
    void emptyFieldsAreRequiredAndNothingIsSent() {
        QVERIFY(click(*m_app, QStringLiteral("createAccountButton")));

        for (const char* message : {"fullNameMessage", "emailMessage", "passwordMessage"})
            QCOMPARE(shownText(*m_app, QString::fromLatin1(message)), QStringLiteral("Required"));

        // A valid submit now: its request is all the server gets, so the empty one sent nothing.
        m_server->enqueue(ScriptedReply::json(201, R"({"id":1})"));
        fillIn(QStringLiteral("Ana Rakoto"));
        QVERIFY(click(*m_app, QStringLiteral("createAccountButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
        QCOMPARE(m_server->receivedPaths(), QByteArrayList{"/auth/register"});
    }

    void fullNameIsSplitOnTheWire_data() {
        // An empty currency in a row means that the menu is left alone; the request is then
        // expected to carry the preselected "Ar".
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");

        // With no space to split at, the whole text is the first name, and the last name is
        // expected to be empty.
        QTest::newRow("one word") << "Ana"
                                  << ""
                                  << "Ana"
                                  << "";
        // The split is at the first space only, so everything after "Ana" belongs to the last
        // name.
        QTest::newRow("three words") << "Ana Maria Rakoto"
                                     << ""
                                     << "Ana"
                                     << "Maria Rakoto";
        QTest::newRow("spaces around two words") << "  Ana Rakoto  "
                                                 << ""
                                                 << "Ana"
                                                 << "Rakoto";
        // Outer spaces are trimmed before the split, inner ones are not reduced: the first of the
        // two separates the names and the second stays at the front of " Rakoto".
        QTest::newRow("two spaces between keep one") << "Ana  Rakoto"
                                                     << ""
                                                     << "Ana"
                                                     << " Rakoto";
        // Œ and € have no place in Latin-1, while É has, so the row would show a conversion to
        // Latin-1 anywhere between the field and the request body.
        QTest::newRow("accents and characters beyond Latin-1") << "Œdipe Électricité €"
                                                               << ""
                                                               << "Œdipe"
                                                               << "Électricité €";
        QTest::newRow("chosen currency") << "Ana Rakoto"
                                         << "€"
                                         << "Ana"
                                         << "Rakoto";
    }

    void fullNameIsSplitOnTheWire() {
        QFETCH(QString, fullName);
        QFETCH(QString, currency);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        m_server->enqueue(ScriptedReply::json(201, R"({"id":1})"));

        fillIn(fullName);
        if (!currency.isEmpty())
            chooseCurrency(currency);
        QVERIFY(click(*m_app, QStringLiteral("createAccountButton")));

        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
        QCOMPARE(m_app->router().location(), QStringLiteral("/login"));
        // Creating an account does not sign the user in, which is why the login screen follows.
        QVERIFY(!m_app->providers().auth()->state().isAuthenticated());
        QCOMPARE(m_server->received().size(), 1);
        const ReceivedRequest& request = m_server->received().constFirst();
        QCOMPARE(request.path, QByteArray("/auth/register"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("first_name").toString(), firstName);
        QCOMPARE(body.value("last_name").toString(), lastName);
        QCOMPARE(body.value("currency").toString(), currency.isEmpty() ? QStringLiteral("Ar") : currency);
        QCOMPARE(body.value("email").toString(), QStringLiteral("ana@example.org"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("correct horse"));
    }

    void failureShowsTheFixedSentenceAndARetryCanSucceed() {
        // The detail in this reply must not reach the screen: in contrast to the login form, this
        // one is expected to show the same sentence whatever the server says.
        m_server->enqueue(ScriptedReply::json(409, R"({"detail":"Email already registered"})"));
        fillIn(QStringLiteral("Ana Rakoto"));
        QVERIFY(click(*m_app, QStringLiteral("createAccountButton")));

        QTRY_COMPARE(shownText(*m_app, QStringLiteral("registerErrorText")),
                     QStringLiteral("Registration failed. Please try again."));
        QVERIFY(!m_app->visibleItem(QStringLiteral("primaryButtonBusy")));
        // The form keeps what was typed, so the retry below can submit without filling it in
        // again.
        QCOMPARE(shownText(*m_app, QStringLiteral("fullNameField")), QStringLiteral("Ana Rakoto"));

        m_server->enqueue(ScriptedReply::json(201, R"({"id":1})"));
        // The retry is sent by keyboard, so it also covers submitting with Return.
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("registerError")));

        // The second press sends the same account again: the same key, so the server creates it once
        // even if the first had gone through.
        QCOMPARE(m_server->received().size(), 2);
        const QByteArray key = m_server->received().at(0).header("Idempotency-Key");
        // A missing or malformed header parses to a null UUID, whose version is not Random, so it
        // fails here. Without this check two absent headers would pass the comparison below as
        // equal.
        QCOMPARE(QUuid::fromString(QLatin1String(key)).version(), QUuid::Random);
        QCOMPARE(m_server->received().at(1).header("Idempotency-Key"), key);
    }

    void closeButtonAndLoginTabLeadToLogin_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("close") << "closeButton";
        QTest::newRow("Login tab") << "tab_Login";
    }

    // Both controls are expected to leave the untouched form at once, without asking for the
    // required fields.
    void closeButtonAndLoginTabLeadToLogin() {
        QFETCH(QString, control);
        QVERIFY(click(*m_app, control));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
    }
};

// Each data row runs as a test of its own between init() and cleanup(), so no request of one row
// is counted in the next.
QTEST_MAIN(TestRegisterScreen)
#include "tst_register_screen.moc"
