/*
 * Walks the running app from its introduction to the sign-out question and saves each stop in two
 * appearances. initTestCase starts the server and fills an account before any window exists; each
 * of the two walks then opens its own window through startApp. Within a walk, go or a click brings
 * up a screen, a wait confirms it, and both takes the pictures. The steps share one window, so
 * menus and dialogs are closed before the next step begins. Qt Test supplies the waiting and the
 * checks; the pictures themselves are not compared with anything.
 */
#include "api_client.h"
#include "app_window.h"
#include "journey.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// Not a test: scripts/screenshots runs it to write a picture of every screen and dialog, in the light
// and the dark appearance, for a person to review. The app runs against the real reference server,
// on an account with a few budgets and transactions written through the server's API.
class Screens : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // One server and one account serve both walks, while the window is replaced between them.
    ServerProcess m_server;
    std::unique_ptr<AppWindow> m_app;

    // One picture per appearance, "<name>-light" and "<name>-dark"; `between` runs before each, after
    // the appearance changed.
    void both(const QString& name, const std::function<void()>& between = {}) {
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            // An empty std::function tests as false, so screens that need no preparation leave the
            // argument out.
            if (between)
                between();
            m_app->screenshot(name + (mode == ThemeMode::Light ? "-light" : "-dark"));
        }
        // The next step starts from the light appearance, whatever was photographed last.
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

    void startApp(bool introductionSeen) {
        // The old window must go first. Its destructor sets the shared Providers instance to null,
        // and with the assignment alone that would happen after the new window had registered its
        // own.
        m_app.reset();
        const QString backend = m_server.baseUrl().toString();
        // The plain constructor leaves the fresh preferences untouched, so the introduction is
        // shown. Each window has its own temporary folder, so no preference carries over from the
        // one before.
        m_app = introductionSeen ? AppWindow::pastIntroduction(backend)
                                 : std::make_unique<AppWindow>("API_BASE_URL=" + backend.toUtf8() + "\n");
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
    }

    // Moves by route instead of by clicks; arrival is judged by the item named in `shown`, with
    // time for the screen to fetch its data.
    void go(const QString& location, const QString& shown) {
        m_app->router().go(location);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(shown), 15000);
    }

    // Waits until the dialog is really gone, because the next click is meant for the screen
    // beneath it.
    void closeDialog() {
        QVERIFY(click(*m_app, QStringLiteral("closeButton")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Talks to the server directly, so the data is in place before the first window asks for
        // it.
        ApiClient api(m_server.baseUrl());
        QVERIFY(api.signUp(QStringLiteral("rova@example.org"), QStringLiteral("correct horse")));
        const QString today = clientDate(QDateTime::currentDateTime());
        // addMonths keeps to valid dates: from 31 March it gives the last day of February.
        const QString lastMonth = clientDate(QDateTime::currentDateTime().addMonths(-1));
        // Chosen with the records below: this month Alimentation has 210000 against 300000, which
        // is 70 %, while Transport has 95000 against 80000 and so goes over its limit.
        for (const auto& [name, limit] :
             {std::pair{"Alimentation", 300000.0}, std::pair{"Transport", 80000.0}})
            QCOMPARE(
                api.post(QStringLiteral("/budgets/"), budgetBody(name, limit, QStringLiteral("Mois"))).status,
                201);
        // Two months of data, with a salary in each. Pharmacie has no budget of that name.
        const QList<QJsonObject> records{
            transactionBody("Salaire", 1200000, lastMonth, "entree"),
            transactionBody("Alimentation", 145000, lastMonth),
            transactionBody("Salaire", 1200000, today, "entree"),
            transactionBody("Alimentation", 210000, today),
            transactionBody("Transport", 95000, today),
            transactionBody("Pharmacie", 38000, today, "sortie", true),
        };
        for (const QJsonObject& record : records)
            QCOMPARE(api.post(QStringLiteral("/transactions/"), record).status, 201);
    }

    void cleanupTestCase() {
        // The window closes before the server it talks to.
        m_app.reset();
        m_server.stop();
    }

    void introductionAndSignIn() {
        startApp(false);
        // Found with object() because a controller need not be a visible item.
        QObject* controller = m_app->object(QStringLiteral("onboardingController"));
        QVERIFY(controller);
        // An interval this long keeps the introduction from turning a page by itself while a
        // picture is taken.
        controller->setProperty("autoAdvanceInterval", 3600000);
        for (int page = 0; page < 4; ++page) {
            // Pages count from 0 and pictures from 1, so page 0 becomes "onboarding-1-light" and
            // "onboarding-1-dark".
            both(QStringLiteral("onboarding-%1").arg(page + 1), [&] {
                QMetaObject::invokeMethod(controller, "goTo", Q_ARG(int, page));
                // The page number alone is not enough: the picture also waits for the slide to
                // end, so it does not show two half pages.
                QTRY_VERIFY(controller->property("currentPage").toInt() == page &&
                            !controller->property("moving").toBool());
            });
        }

        // Destroys the first window and the controller with it, so that pointer must not be used
        // from here on.
        startApp(true);
        go(QStringLiteral("/login"), QStringLiteral("loginScreen"));
        both(QStringLiteral("login"));
        QVERIFY(typeInto(*m_app, QStringLiteral("emailField"), QStringLiteral("rova@example.org")));
        // The address belongs to the account made in initTestCase; the wrong password is what
        // brings up the error.
        QVERIFY(typeInto(*m_app, QStringLiteral("passwordField"), QStringLiteral("wrong")));
        QVERIFY(click(*m_app, QStringLiteral("loginButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("loginError")), 15000);
        both(QStringLiteral("login-error"));
        go(QStringLiteral("/register"), QStringLiteral("registerScreen"));
        both(QStringLiteral("register"));
    }

    void screensOfASignedInUser() {
        startApp(true);
        // Signs in through the auth holder, since the login form has its own pictures in the other
        // walk.
        const auto signIn = resultOf(m_app->providers().auth()->login(QStringLiteral("rova@example.org"),
                                                                      QStringLiteral("correct horse")));
        QVERIFY2(!signIn.failed(), qPrintable(signIn.error()));
        go(QStringLiteral("/"), QStringLiteral("dashboardScreen"));
        // The ring is waited for separately from the screen, so that the picture shows the
        // dashboard with its figures.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("expenseRing")), 15000);
        both(QStringLiteral("dashboard"));
        go(QStringLiteral("/budgets"), QStringLiteral("budgetsListScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("budgetsScroll")), 15000);
        both(QStringLiteral("budgets"));
        go(QStringLiteral("/analytics"), QStringLiteral("analyticsScreen"));
        both(QStringLiteral("analytics"));
        go(QStringLiteral("/history"), QStringLiteral("historyScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("journalList")), 15000);
        both(QStringLiteral("history"));
        // A location chosen to lead to no screen, which brings up the not-found page.
        go(QStringLiteral("/nowhere"), QStringLiteral("notFoundPage"));
        both(QStringLiteral("not-found"));

        go(QStringLiteral("/transactions"), QStringLiteral("transactionsListScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("transactionRow_0")), 15000);
        both(QStringLiteral("transactions"));
        // Runs once per appearance. On the dark pass, Escape first closes the menu left open by
        // the light one, so the click opens it anew; on the light pass there is no menu to close.
        both(QStringLiteral("transactions-export-menu"), [this] {
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
            QVERIFY(click(*m_app, QStringLiteral("exportButton")));
            QTRY_VERIFY(m_app->visibleItem(QStringLiteral("exportCsv")));
        });
        // Closes the menu left by the dark pass before the dialogs are opened.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("exportCsv")));

        QVERIFY(click(*m_app, QStringLiteral("incomeButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        both(QStringLiteral("transaction-dialog-income"));
        closeDialog();
        QVERIFY(click(*m_app, QStringLiteral("expenseButton")));
        // Waits for the budget field instead of the dialog, as it is part of what the expense
        // picture has to show.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("budgetField")), 15000);
        both(QStringLiteral("transaction-dialog-expense"));
        QVERIFY(click(*m_app, QStringLiteral("dateField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("calendarGrid")));
        both(QStringLiteral("transaction-date-picker"));
        // Closes the calendar and leaves the form open; closeDialog then needs the form's own
        // close button.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("calendarGrid")));
        closeDialog();

        // The dialogs in a small window.
        const QSize usual = m_app->window()->size();
        m_app->window()->resize(800, 600);
        // A resize reaches the content through the event loop, so the walk waits until the layout
        // has the new size.
        QTRY_COMPARE(m_app->window()->contentItem()->size(), QSizeF(800, 600));
        QVERIFY(click(*m_app, QStringLiteral("expenseButton")));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("budgetField")), 15000);
        both(QStringLiteral("transaction-dialog-expense-800x600"));
        closeDialog();
        QVERIFY(click(*m_app, QStringLiteral("exportButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("exportCsv")));
        QVERIFY(click(*m_app, QStringLiteral("exportCsv")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("exportSaveDialog")));
        both(QStringLiteral("export-save-dialog-800x600"));
        QVERIFY(click(*m_app, QStringLiteral("exportSaveClose")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("exportSaveDialog")));
        go(QStringLiteral("/budgets"), QStringLiteral("budgetsListScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("budgetsScroll")), 15000);
        both(QStringLiteral("budgets-800x600"));
        QVERIFY(click(*m_app, QStringLiteral("addBudgetButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetFormDialog")));
        both(QStringLiteral("budget-dialog-800x600"));
        // closeDialog waits for the transaction form, so the budget dialog is closed with Escape
        // and checked here.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("budgetFormDialog")));
        m_app->window()->resize(usual);

        go(QStringLiteral("/settings"), QStringLiteral("settingsScreen"));
        both(QStringLiteral("settings"));
        // The developer section appears after a long press on the version line; the function
        // passed tells longPress what to look for.
        QVERIFY(longPress(*m_app, QStringLiteral("versionLine"),
                          [this] { return m_app->visibleItem(QStringLiteral("developerSection")); }));
        QQuickItem* scroll = m_app->visibleItem(QStringLiteral("settingsScroll"));
        QVERIFY(scroll);
        auto* flickable = scroll->property("contentItem").value<QQuickItem*>();
        // Scrolls to the very end: content 1400 high in a view of 600 gives a contentY of 800,
        // which puts the last 600 in view.
        flickable->setProperty("contentY",
                               flickable->property("contentHeight").toReal() - flickable->height());
        both(QStringLiteral("settings-developer"));
        // The question is photographed but not accepted, so the walk ends with the user still
        // signed in.
        QVERIFY(click(*m_app, QStringLiteral("logoutRow")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));
        both(QStringLiteral("settings-sign-out"));
    }
};

QTEST_MAIN(Screens)
#include "screens.moc"
