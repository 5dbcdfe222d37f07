/*
 * Checks which screens the application shows for a location, given whether the introduction was
 * seen and whether the user is signed in. The data tables test the redirect, section and route
 * functions on their own; the later tests drive an AppRouter and read its stack of pages back
 * through the model. The router stands on preferences kept in a temporary directory and reacts to
 * changes in them as well as to setAuthenticated. Tests that need a given state call start()
 * before they navigate.
 */
#include "prefs/prefs_holder.h"
#include "router/app_router.h"
#include "router/main_sections.h"
#include "router/redirect.h"
#include "router/route_table.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestRouter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PrefsHolder> m_prefs;
    std::unique_ptr<AppRouter> m_router;

    // The locations from the bottom page to the top one. A single entry means the stack was
    // replaced, a second one that something was opened over it.
    QStringList stack() const {
        QStringList locations;
        QAbstractItemModel* pages = m_router->pages();
        for (int row = 0; row < pages->rowCount(); ++row)
            locations << pages->index(row, 0).data(RouterPages::LocationRole).toString();
        return locations;
    }

    // A router over preferences where the introduction was seen, signed in or not.
    void start(bool onboardingSeen, bool authenticated) {
        // There is only a call for "seen": fresh preferences begin as unseen, so false leaves them
        // alone.
        if (onboardingSeen)
            m_prefs->setOnboardingSeen();
        // The router moves at each step: with both flags true it goes from /onboarding to /login
        // and then to /, where the tests begin.
        m_router->setAuthenticated(authenticated);
    }

private slots:
    void init() {
        // The directory lives as long as the test object, so a file left by one test would
        // otherwise be the starting state of the next.
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_prefs = std::make_unique<PrefsHolder>(
            std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.ini"))));
        // Loaded before the router is built on them.
        m_prefs->load();
        m_router = std::make_unique<AppRouter>(*m_prefs);
    }

    // The first flag is "introduction seen", the second "signed in". A row gives a single redirect
    // step, which need not be the final location.
    void redirectTable_data() {
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result"); // empty: stay

        QTest::newRow("first run stays on the introduction") << false << false << "/onboarding"
                                                             << "";
        QTest::newRow("first run, signed in, stays on it") << false << true << "/onboarding"
                                                           << "";
        QTest::newRow("first run: / goes to the introduction") << false << false << "/"
                                                               << "/onboarding";
        QTest::newRow("first run: /login too") << false << false << "/login"
                                               << "/onboarding";
        QTest::newRow("first run: /register too") << false << false << "/register"
                                                  << "/onboarding";
        // The introduction comes before the sign-in state: a kept token does not let the user skip
        // it.
        QTest::newRow("token kept, introduction unseen") << false << true << "/"
                                                         << "/onboarding";
        QTest::newRow("seen: introduction goes to login") << true << false << "/onboarding"
                                                          << "/login";
        // Goes to /login even for a signed-in user; the next step, the row below, leads on to the
        // home page.
        QTest::newRow("seen, signed in: introduction to login") << true << true << "/onboarding"
                                                                << "/login";
        QTest::newRow("signed in leaves /login") << true << true << "/login"
                                                 << "/";
        QTest::newRow("signed in leaves /register") << true << true << "/register"
                                                    << "/";
        QTest::newRow("signed in stays on /history") << true << true << "/history"
                                                     << "";
        QTest::newRow("signed in stays on /settings") << true << true << "/settings"
                                                      << "";
        QTest::newRow("signed in stays on the dialog") << true << true << "/transactions/add"
                                                       << "";
        // An unknown path is not redirected for a signed-in user, who gets to see the not-found
        // page.
        QTest::newRow("signed in stays on an unknown path") << true << true << "/nowhere"
                                                            << "";
        QTest::newRow("signed out stays on /login") << true << false << "/login"
                                                    << "";
        QTest::newRow("signed out stays on /register") << true << false << "/register"
                                                       << "";
        QTest::newRow("signed out: / goes to login") << true << false << "/"
                                                     << "/login";
        QTest::newRow("signed out: /history goes to login") << true << false << "/history"
                                                            << "/login";
        // Signed out, an unknown path is treated like any protected one.
        QTest::newRow("signed out: unknown goes to login") << true << false << "/nowhere"
                                                           << "/login";
    }

    void redirectTable() {
        QFETCH(bool, onboardingSeen);
        QFETCH(bool, authenticated);
        QFETCH(QString, path);
        QFETCH(QString, result);
        // The function takes the sign-in flag before the introduction flag, the reverse of the
        // columns. Both are bool, so a swap would compile. "No redirect" is turned into an empty
        // text to match the table.
        QCOMPARE(Redirect::redirect(path, authenticated, onboardingSeen).value_or(QString()), result);
    }

    // Here the steps are repeated until a location stays, and whole locations with their query are
    // used instead of bare paths.
    void redirectsAreFollowedToTheEnd_data() {
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("result");

        // Two steps: /onboarding leads to /login, and /login leads a signed-in user to /.
        QTest::newRow("signed in after the introduction") << true << true << "/onboarding"
                                                          << "/";
        QTest::newRow("query kept where the user stays") << true << true << "/transactions/add?type=income"
                                                         << "/transactions/add?type=income";
        // If the query were part of the comparison, /register?x=1 would count as a protected
        // location and end at /login.
        QTest::newRow("query matched by path alone") << true << false << "/register?x=1"
                                                     << "/register?x=1";
        QTest::newRow("first run") << false << false << "/history"
                                   << "/onboarding";
    }

    void redirectsAreFollowedToTheEnd() {
        QFETCH(bool, onboardingSeen);
        QFETCH(bool, authenticated);
        QFETCH(QString, location);
        QFETCH(QString, result);
        QCOMPARE(Redirect::resolve(location, authenticated, onboardingSeen), result);
    }

    void sectionIndexTable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");

        QTest::newRow("root") << "/" << 0;
        // Sections are found by the beginning of the path, so pages below them keep their item
        // selected.
        QTest::newRow("dashboard prefix") << "/dashboard/more" << 0;
        QTest::newRow("budgets") << "/budgets" << 1;
        QTest::newRow("below budgets") << "/budgets/42" << 1;
        QTest::newRow("transactions") << "/transactions" << 2;
        QTest::newRow("the add dialog") << "/transactions/add" << 2;
        QTest::newRow("analytics") << "/analytics" << 3;
        // A location outside the four sections falls back to the first item, the same index as the
        // root.
        QTest::newRow("anything else") << "/settings" << 0;
    }

    void sectionIndexTable() {
        QFETCH(QString, path);
        QFETCH(int, index);
        QCOMPARE(MainSections::selectedIndex(path), index);
    }

    void sectionItemsLeadToTheirLocations() {
        const QStringList expected{"/", "/budgets", "/transactions", "/analytics"};
        // The way back from the table above: item 1 leads to /budgets, and /budgets selects item
        // 1.
        for (int index = 0; index < expected.size(); ++index)
            QCOMPARE(MainSections::location(index).value_or(QString()), expected[index]);
        // The valid indexes are 0 to 3; the ones just outside give no location.
        QVERIFY(!MainSections::location(-1));
        QVERIFY(!MainSections::location(4));
    }

    void addTransactionTypeComesFromTheQuery_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("initialType");

        QTest::newRow("income") << "/transactions/add?type=income"
                                << "income";
        // The value is compared with its case, and whatever is not exactly "income" becomes an
        // expense.
        QTest::newRow("capital I is not income") << "/transactions/add?type=Income"
                                                 << "expense";
        QTest::newRow("expense") << "/transactions/add?type=expense"
                                 << "expense";
        QTest::newRow("no parameter") << "/transactions/add"
                                      << "expense";
        // Only the parameter named "type" counts, even if another one has a fitting value.
        QTest::newRow("other parameters only") << "/transactions/add?kind=income"
                                               << "expense";
    }

    void addTransactionTypeComesFromTheQuery() {
        QFETCH(QString, location);
        QFETCH(QString, initialType);
        // The route is found by the path alone: with or without a query the location is the
        // dialog.
        QCOMPARE(RouteTable::match(location).kind, RouteKind::Dialog);
        QCOMPARE(RouteTable::arguments(location).value(QStringLiteral("initialType")).toString(),
                 initialType);
    }

    void unknownPathShowsTheNotFoundPage() {
        // The section table selects budgets for what lies below /budgets, but a route has to match
        // the whole path, so this one is unknown.
        const Route route = RouteTable::match(QStringLiteral("/budgets/extra"));
        QCOMPARE(route.kind, RouteKind::Page);
        // Only the end is compared, so the folder of the page may change.
        QVERIFY(route.screen.toString().endsWith(QLatin1String("NotFoundPage.qml")));
    }

    void firstStartShowsTheIntroduction() {
        // No start() here: a new router over fresh preferences must already show the introduction.
        QCOMPARE(stack(), QStringList{"/onboarding"});
        // Asking for another page does not get past it, since the request is redirected back.
        m_router->go(QStringLiteral("/login"));
        QCOMPARE(stack(), QStringList{"/onboarding"});
    }

    void endingTheIntroductionLeadsToLoginThenHome() {
        // Made after the router, so the first location is not counted, only the moves that follow.
        QSignalSpy moved(m_router.get(), &AppRouter::locationChanged);
        // The router is not called here; it has to notice the change in the preferences by itself.
        m_prefs->setOnboardingSeen();
        QCOMPARE(stack(), QStringList{"/login"});
        m_router->setAuthenticated(true);
        QCOMPARE(stack(), QStringList{"/"});
        // One signal for the move to /login and one for the move to /.
        QCOMPARE(moved.count(), 2);
    }

    void storedTokenWithoutIntroductionIsHeldThere() {
        m_router->setAuthenticated(true);
        QCOMPARE(stack(), QStringList{"/onboarding"});
        // The same two changes in the other order: the user is already signed in, so the redirects
        // run through /login to / without stopping there.
        m_prefs->setOnboardingSeen();
        QCOMPARE(stack(), QStringList{"/"});
    }

    void pushAndPopReturnToTheSection() {
        start(true, true);
        m_router->go(QStringLiteral("/budgets"));
        m_router->push(QStringLiteral("/settings"));
        QCOMPARE(stack(), (QStringList{"/budgets", "/settings"}));
        // The current location is that of the top page, not of the section below it.
        QCOMPARE(m_router->location(), QStringLiteral("/settings"));
        m_router->pop();
        QCOMPARE(stack(), QStringList{"/budgets"});
        // The last page cannot be popped, so the stack is never left empty this way.
        m_router->pop();
        QCOMPARE(stack(), QStringList{"/budgets"});
    }

    void goReplacesTheStack() {
        start(true, true);
        m_router->push(QStringLiteral("/history"));
        m_router->push(QStringLiteral("/settings"));
        // Section 3 is /analytics; it takes the place of all three open pages.
        m_router->goToSection(3);
        QCOMPARE(stack(), QStringList{"/analytics"});
        // An index without a section changes nothing.
        m_router->goToSection(7);
        QCOMPARE(stack(), QStringList{"/analytics"});
    }

    void dialogOpensOverTheCurrentScreen() {
        start(true, true);
        m_router->go(QStringLiteral("/transactions"));
        // go() replaces the stack for a page, but a dialog is laid over what is open, and its
        // location keeps the query.
        m_router->go(QStringLiteral("/transactions/add?type=income"));
        QCOMPARE(stack(), (QStringList{"/transactions", "/transactions/add?type=income"}));
        QAbstractItemModel* pages = m_router->pages();
        // The page under a dialog must stay visible, unlike a page under another page.
        QVERIFY(pages->index(0, 0).data(RouterPages::ShownRole).toBool());
        QVERIFY(pages->index(1, 0).data(RouterPages::DialogRole).toBool());
        m_router->pop();
        QCOMPARE(stack(), QStringList{"/transactions"});
    }

    void pagesBelowTheTopAreHidden() {
        start(true, true);
        m_router->push(QStringLiteral("/settings"));
        QAbstractItemModel* pages = m_router->pages();
        // A full page covers the one below, which is hidden but stays in the stack for pop().
        QVERIFY(!pages->index(0, 0).data(RouterPages::ShownRole).toBool());
        // Being in the frame does not depend on being shown: the home page keeps this mark while
        // hidden.
        QVERIFY(pages->index(0, 0).data(RouterPages::InFrameRole).toBool());
        QVERIFY(pages->index(1, 0).data(RouterPages::ShownRole).toBool());
    }

    void preferenceChangesKeepTheOpenScreens() {
        start(true, true);
        m_router->push(QStringLiteral("/history"));
        // Neither change bears on the redirects. If the router went to its location again on every
        // change, the pushed page would replace the stack and pop() could no longer lead home.
        m_prefs->setLastHistoryVisit(QStringLiteral("2026-01-02T03:04:05.000"));
        m_prefs->setThemeColor(0xFF3B82F6);
        QCOMPARE(stack(), (QStringList{"/", "/history"}));
    }

    void signingOutLeadsToLoginFromAnywhere() {
        start(true, true);
        m_router->push(QStringLiteral("/settings"));
        m_router->setAuthenticated(false);
        // Nothing of the signed-in screens may stay below, where pop() would bring it back.
        QCOMPARE(stack(), QStringList{"/login"});
    }

    void redirectedPushGoesInstead() {
        start(true, false);
        // The target is redirected to /login, where the user already is. Pushing the redirected
        // location would put a second login page on the first; it replaces the stack instead.
        m_router->push(QStringLiteral("/history"));
        QCOMPARE(stack(), QStringList{"/login"});
    }
};

// QTEST_MAIN picks the application class by the Qt modules in use, so a GUI application is made
// when Qt Gui is among them. The moc output below is needed as the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
