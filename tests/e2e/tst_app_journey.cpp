/*
 * Drives the application's own window, by the object names of its QML items, against one server
 * that lives for the whole test class. The first journey creates the account through the interface
 * and signs out again; the deep-link rows sign in with that same account, so they depend on the
 * journey having run first, and Qt Test runs the functions in the order they are declared. Each
 * deep-link row replaces m_app with a new instance, while m_server and its data stay the same.
 */
#include "app_window.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// A first-run user against the real reference server: introduction, sign-up, sign-in, the four
// sections, the settings and sign-out, all through the application's own root QML. It also runs
// behind the validating proxy (see ServerProcess): cleanup() fails a test whose requests or replies
// break the OpenAPI document.
class TestAppJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Members are destroyed in reverse order, so the app goes before the server it talks to, and
    // the data directory goes last.
    ServerProcess m_server;
    std::unique_ptr<AppWindow> m_app;

    bool shown(const char* objectName) const { return m_app->visibleItem(QString::fromLatin1(objectName)); }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Created only after startAfresh() has succeeded, because this configuration line carries
        // the base URL of the running server.
        m_app = std::make_unique<AppWindow>("API_BASE_URL=" + m_server.baseUrl().toString().toUtf8() + "\n");
        m_app->load();
    }

    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        m_app.reset();
        // Checked once more after the app is destroyed and before the server stops, which also
        // covers what was exchanged after the last cleanup().
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
        m_server.stop();
    }

    void firstRunFromIntroductionToSignOut() {
        QTRY_VERIFY(shown("onboardingScreen"));
        QVERIFY(click(*m_app, QStringLiteral("skipButton")));
        QTRY_VERIFY(shown("loginScreen"));

        QVERIFY(click(*m_app, QStringLiteral("tab_Sign Up")));
        QTRY_VERIFY(shown("registerScreen"));
        QVERIFY(typeInto(*m_app, QStringLiteral("fullNameField"), QStringLiteral("Ana Rakoto")));
        QVERIFY(typeInto(*m_app, QStringLiteral("emailField"), QStringLiteral("ana@example.org")));
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral("correct horse")));
        QVERIFY(click(*m_app, QStringLiteral("createAccountButton")));
        // Creating an account leads back to the sign-in screen without opening a session. The wait
        // is longer than the five seconds QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginScreen"), 15000);
        QVERIFY(!m_app->providers().auth()->state().isAuthenticated());

        QVERIFY(typeInto(*m_app, QStringLiteral("emailField"), QStringLiteral("ana@example.org")));
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral("correct horse")));
        // The key goes to the window, not to a button, so this also checks that the form can be
        // submitted from the keyboard.
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(shown("dashboardScreen"), 15000);
        // Seeing the dashboard does not prove that the user has arrived, so hasUser() is awaited
        // before user() is dereferenced.
        QTRY_VERIFY(m_app->providers().auth()->state().hasUser());
        QCOMPARE(m_app->providers().auth()->state().user()->firstName(), QStringLiteral("Ana"));

        // Paired by index with screens: i = 1 clicks navItem_Transac. and expects
        // transactionsListScreen. Dashboard comes last because the user is already there, so its
        // click is a real return.
        const QStringList labels{"Budgets", "Transac.", "Analyse", "Dashboard"};
        const QStringList screens{"budgetsListScreen", "transactionsListScreen", "analyticsScreen",
                                  "dashboardScreen"};
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QVERIFY(click(*m_app, QStringLiteral("navItem_") + labels[i]));
            QTRY_VERIFY(m_app->visibleItem(screens[i]));
        }

        QVERIFY(click(*m_app, QStringLiteral("settingsButton")));
        QTRY_VERIFY(shown("settingsScreen"));
        QCOMPARE(m_app->visibleItem(QStringLiteral("profileName"))->property("text").toString(),
                 QStringLiteral("Ana Rakoto"));
        QVERIFY(click(*m_app, QStringLiteral("logoutRow")));
        QTRY_VERIFY(shown("confirmDialog"));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));

        QTRY_VERIFY(shown("loginScreen"));
        QCOMPARE(m_app->router().location(), QStringLiteral("/login"));
        QVERIFY(!m_app->providers().auth()->state().isAuthenticated());
    }

    // A location asked for at start (the launcher's actions) reaches a user whose session is stored: a
    // page at once, without the home screen built before it; a dialog over the home screen.
    void aDeepLinkOpensForAStoredSession_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        // The locations the router must report, in order, with /login left out.
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("new income") << "/transactions/add?type=income"
                                    << "transactionFormDialog"
                                    << QStringList{"/", "/transactions/add?type=income"};
        QTest::newRow("settings") << "/settings"
                                  << "settingsScreen" << QStringList{"/settings"};
    }

    void aDeepLinkOpensForAStoredSession() {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        // This local list hides the member function shown() here, so the wait below calls
        // visibleItem() directly.
        QFETCH(QStringList, shown);
        // The first journey ends signed out, so the first row signs in here; a later row skips
        // this if the previous app still holds its session.
        if (!m_app->providers().auth()->state().isAuthenticated()) {
            const auto signIn = resultOf(m_app->providers().auth()->login(QStringLiteral("ana@example.org"),
                                                                          QStringLiteral("correct horse")));
            QVERIFY2(!signIn.failed(), qPrintable(signIn.error()));
        }
        // Without this reset, the assignment below would build the new window while the old one
        // still exists.
        m_app.reset();

        m_app = AppWindow::pastIntroduction(m_server.baseUrl().toString());
        // Followed only while this row runs: the app, and its router, outlive it.
        QObject following;
        QStringList locations;
        // Connected before open() and load(), so that the first change of location is recorded
        // too.
        AppRouter& router = m_app->router();
        QObject::connect(&router, &AppRouter::locationChanged, &following,
                         [&] { locations.append(router.location()); });
        m_app->providers().open(location);
        m_app->load();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(screen), 15000);
        QCOMPARE(m_app->router().location(), location);
        // A passage through /login is tolerated: /login, /, /transactions/add?type=income still
        // matches the "new income" row.
        locations.removeAll(QStringLiteral("/login"));
        QCOMPARE(locations, shown);
        m_app->screenshot(QStringLiteral("deep-link-") +
                          QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }
};

QTEST_MAIN(TestAppJourney)
#include "tst_app_journey.moc"
