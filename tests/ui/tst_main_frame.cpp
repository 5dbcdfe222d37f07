/*
 * Opens the application window for a user who is already signed in and checks the navigation
 * around its main frame: section items, keyboard shortcuts, pages that cover the frame, the
 * not-found page and the add-transaction dialog. init() signs in through the auth provider before
 * it loads the window, which therefore opens on the dashboard, and cleanup() signs out again.
 * Tests move by input events or through the router, then compare the router's location with the
 * items on screen. The location is mostly compared right after the move, while a page that has to
 * appear is mostly waited for.
 */
#include "app_window.h"
#include "task_result.h"
#include "test_server.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Keeps the plugin of the statically linked QML module in the program; nothing else here refers to
// it by name.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

// The main frame and the routes around it, on the real root QML, for a signed-in user.
class TestMainFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    // mouseClick() takes window coordinates, so the item's centre is mapped to the scene first: an
    // 80 by 40 item with its corner at (100, 10) is clicked at (140, 30). The check catches a
    // lookup that found no visible item.
    void click(QQuickItem* item) {
        QVERIFY(item);
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The text of the ToolTip attached to the item: attached objects are children of their item.
    static QString toolTipOf(const QObject* item) {
        for (const QObject* child : item->children()) {
            // The attached type is private to Qt Quick Controls, so it is recognised by its class
            // name and read through its property.
            if (child->inherits("QQuickToolTipAttached"))
                return child->property("text").toString();
        }
        // An item without a tooltip gives an empty string, which matches none of the expected
        // texts.
        return {};
    }

    // The section item has to be on screen, as the result of the lookup is used directly. The
    // label is the visible one, abbreviation and full stop included: "Transac." looks for
    // navItem_Transac.
    bool isSelected(const QString& label) const {
        return m_app->visibleItem(QStringLiteral("navItem_") + label)->property("selected").toBool();
    }

private slots:
    void init() {
        // A window that is still there has to go before the assignment below destroys the server
        // it talks to.
        m_app.reset();
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        m_app = AppWindow::pastIntroduction(m_server->url());
        // Signing in sends two requests, so the token reply is queued first and the profile reply
        // second.
        m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana Maria","last_name":"Rakoto"})"));
        const auto login = resultOf(m_app->providers().auth()->login("ana@example.org", "pw"));
        QVERIFY2(!login.failed(), qPrintable(login.error()));
        // Loading comes after the sign-in, so the window opens straight on the dashboard with no
        // login screen in between.
        m_app->load();
    }

    // If init() stopped before the window was made, there is no session to end, so the sign-out is
    // skipped.
    void cleanup() {
        // The token store outlives the test: sign out so the next start restores no one.
        if (m_app)
            resultOf(m_app->providers().auth()->logout());
        m_app.reset();
        m_server.reset();
    }

    void sectionsSwitchInsideOneFrame() {
        QVERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
        QVERIFY(isSelected(QStringLiteral("Dashboard")));
        // The pointer is kept to compare identity later: an equal frame built anew for each
        // section would fail the test.
        QQuickItem* frame = m_app->visibleItem(QStringLiteral("mainScaffold"));

        // The three lists are read by the same index: "Transac." at 1 belongs to
        // transactionsListScreen and /transactions. Dashboard, selected at the start, comes last,
        // so each click really changes the section.
        const QStringList labels{"Budgets", "Transac.", "Analyse", "Dashboard"};
        const QStringList screens{"budgetsListScreen", "transactionsListScreen", "analyticsScreen",
                                  "dashboardScreen"};
        const QStringList locations{"/budgets", "/transactions", "/analytics", "/"};
        for (qsizetype i = 0; i < labels.size(); ++i) {
            click(m_app->visibleItem(QStringLiteral("navItem_") + labels[i]));
            QCOMPARE(m_app->router().location(), locations[i]);
            QTRY_VERIFY(m_app->visibleItem(screens[i]));
            QVERIFY(isSelected(labels[i]));
            QCOMPARE(m_app->visibleItem(QStringLiteral("mainScaffold")), frame);
        }
    }

    // The press feedback of the section items was once drawn as a grey disc behind the title, in the
    // window's top-left corner, and left there. Every frame drawn while a section is pressed and after
    // its release must leave that corner the plain page background, away from the title's letters.
    void topBarCornerStaysPlainWhileChoosingSections() {
        // rgb() gives full alpha, as the pixels of an opaque window do, so whole pixel values can
        // be compared.
        const QRgb background = m_app->providers().theme()->current().background.rgb();
        QQuickItem* title = m_app->visibleItem(QStringLiteral("appTitle"));
        QVERIFY(title);
        // The title's area is rounded outwards to whole pixels and grown by 2 on each side, to
        // leave out glyph edges as well. A title at (16, 20) of 80.5 by 24 gives an 81 by 24
        // rectangle, then one at (14, 18) of 85 by 28.
        const QRect letters = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()))
                                  .toAlignedRect()
                                  .adjusted(-2, -2, 2, 2);
        // The corner: left of the first section item, the height of the top bar.
        const int firstItem =
            int(m_app->visibleItem(QStringLiteral("navItem_Dashboard"))->mapToScene({0, 0}).x());
        // Looks at the top 64 rows, from the left edge up to the first section item, and stops at
        // the first foreign pixel outside the title. Scene coordinates serve directly as image
        // pixels, which holds at a device pixel ratio of 1.
        const auto cornerIsPlain = [&] {
            const QImage window = m_app->window()->grabWindow();
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < firstItem; ++x) {
                    if (!letters.contains(x, y) && window.pixel(x, y) != background)
                        return false;
                }
            }
            return true;
        };
        QSignalSpy frames(m_app->window(), &QQuickWindow::frameSwapped);
        // Checks the corner at least once, then again whenever a new frame has been swapped. It
        // ends when 200 ms pass without a frame; the limit of 60 keeps an endless animation from
        // holding the test. The count starts afresh for each press and each release.
        const auto everyFrameUntilStill = [&] {
            frames.clear();
            do {
                if (!cornerIsPlain())
                    return false;
            } while (frames.wait(200) && frames.count() < 60);
            return true;
        };
        for (const char* label : {"Budgets", "Transac.", "Analyse", "Dashboard"}) {
            QQuickItem* item = m_app->visibleItem(QStringLiteral("navItem_") + QLatin1String(label));
            const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            QTest::mouseMove(m_app->window(), centre);
            // Press and release are sent separately because the feedback is drawn while the button
            // is down; mouseClick() would leave no time to look at frames in between.
            QTest::mousePress(m_app->window(), Qt::LeftButton, {}, centre);
            QVERIFY2(everyFrameUntilStill(), label);
            QTest::mouseRelease(m_app->window(), Qt::LeftButton, {}, centre);
            QVERIFY2(everyFrameUntilStill(), label);
        }
        QVERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }

    void altDigitChoosesASection_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("Alt+1") << Qt::Key_1 << "/"
                               << "Dashboard (Alt+1)";
        QTest::newRow("Alt+2") << Qt::Key_2 << "/budgets"
                               << "Budgets (Alt+2)";
        QTest::newRow("Alt+3") << Qt::Key_3 << "/transactions"
                               << "Transac. (Alt+3)";
        QTest::newRow("Alt+4") << Qt::Key_4 << "/analytics"
                               << "Analyse (Alt+4)";
    }

    void altDigitChoosesASection() {
        QFETCH(Qt::Key, key);
        QFETCH(QString, location);
        QFETCH(QString, tooltip);
        // Starts from a section other than the expected one, so the key has to cause the change:
        // Alt+1 starts from /budgets, the others from /.
        m_app->router().go(location == QLatin1String("/") ? QStringLiteral("/budgets") : QStringLiteral("/"));

        QTest::keyClick(m_app->window(), key, Qt::AltModifier);
        QCOMPARE(m_app->router().location(), location);
        // The label is the part before the bracket: "Transac. (Alt+3)" gives "Transac.", which
        // names the section item.
        const QString label = tooltip.section(QLatin1String(" ("), 0, 0);
        QObject* item = m_app->visibleItem(QStringLiteral("navItem_") + label);
        QCOMPARE(toolTipOf(item), tooltip);

        // A page over the frame keeps it: the keys do not change the section behind it.
        m_app->router().push(QStringLiteral("/settings"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("settingsScreen")));
        // The key is chosen to name a section other than the one behind the page: Alt+2 after
        // Alt+1, otherwise Alt+1. A key for the current section could prove nothing.
        QTest::keyClick(m_app->window(), key == Qt::Key_1 ? Qt::Key_2 : Qt::Key_1, Qt::AltModifier);
        QCOMPARE(m_app->router().location(), QStringLiteral("/settings"));
    }

    // Enter presses the focused button, as Space does.
    void enterPressesTheFocusedButton() {
        m_app->router().go(QStringLiteral("/budgets"));
        QQuickItem* item = m_app->visibleItem(QStringLiteral("navItem_Analyse"));
        // Focus is given with the Tab reason, as if the user had reached the button by keyboard.
        item->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QCOMPARE(m_app->router().location(), QStringLiteral("/analytics"));
        m_app->visibleItem(QStringLiteral("settingsButton"))->forceActiveFocus(Qt::TabFocusReason);
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; one button is pressed
        // with each, so both are covered.
        QTest::keyClick(m_app->window(), Qt::Key_Enter);
        QCOMPARE(m_app->router().location(), QStringLiteral("/settings"));
    }

    // Starts from Transac. and not from the Dashboard shown at start, so a way back that lost the
    // section would be noticed.
    void settingsCoverTheFrameAndReturnToTheSection() {
        m_app->router().go(QStringLiteral("/transactions"));
        click(m_app->visibleItem(QStringLiteral("settingsButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("settingsScreen")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("mainScaffold")));

        click(m_app->visibleItem(QStringLiteral("backButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsListScreen")));
        QVERIFY(isSelected(QStringLiteral("Transac.")));
    }

    void avatarOpensTheSettings() {
        m_app->router().go(QStringLiteral("/analytics"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("userAvatar")));
        // The same initials as the dashboard's: the first and the last name's, not two words of the first.
        QCOMPARE(m_app->visibleItem(QStringLiteral("avatarInitials"))->property("text").toString(),
                 QStringLiteral("AR"));
        click(m_app->visibleItem(QStringLiteral("userAvatar")));
        QCOMPARE(m_app->router().location(), QStringLiteral("/settings"));
    }

    void primaryColourRecoloursTheHighlightedItem() {
        QQuickItem* item = m_app->visibleItem(QStringLiteral("navItem_Dashboard"));
        // The value reads as alpha, red, green, blue, and the leading FF makes the colour opaque.
        // The item is the selected section, so its tint follows the primary colour.
        m_app->providers().theme()->setPrimaryColor(QColor::fromRgba(0xFF3B82F6));
        // Drawn as text, the primary colour is its readable variant.
        QCOMPARE(item->property("tint").value<QColor>(), m_app->providers().theme()->current().primaryText);
        // The colour itself has to stay as it was set; only the text drawn with it uses the
        // variant.
        QCOMPARE(m_app->providers().theme()->current().primary.rgba(), 0xFF3B82F6);
    }

    void unknownLocationShowsNotFound() {
        m_app->router().go(QStringLiteral("/nowhere"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("notFoundPage")));
        QCOMPARE(m_app->visibleItem(QStringLiteral("notFoundLocation"))->property("text").toString(),
                 QStringLiteral("/nowhere"));
        click(m_app->visibleItem(QStringLiteral("notFoundHome")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }

    void addTransactionOpensAsADialog_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shownType");

        QTest::newRow("income") << "/transactions/add?type=income"
                                << "Entrée";
        // The type is matched with its case: "Income" is treated like a missing type and falls
        // back to "Sortie".
        QTest::newRow("Income is not income") << "/transactions/add?type=Income"
                                              << "Sortie";
        QTest::newRow("no type") << "/transactions/add"
                                 << "Sortie";
    }

    void addTransactionOpensAsADialog() {
        QFETCH(QString, location);
        QFETCH(QString, shownType);
        // A section is opened first, to give the dialog a page to lie over and Escape a location
        // to return to.
        m_app->router().go(QStringLiteral("/budgets"));
        m_app->router().go(location);

        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        QCOMPARE(m_app->object(QStringLiteral("typeField"))->property("displayText").toString(), shownType);
        QVERIFY(m_app->visibleItem(QStringLiteral("budgetsListScreen")));

        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        // The location and the dialog are waited for separately, as the dialog may still be on
        // screen when the location has already changed.
        QTRY_COMPARE(m_app->router().location(), QStringLiteral("/budgets"));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
    }

    // Signs out from a page that covers the frame, so the way to the login screen has to work from
    // there too. cleanup() signs out once more and ignores the result.
    void signingOutLeadsToLogin() {
        m_app->router().push(QStringLiteral("/settings"));
        const auto logout = resultOf(m_app->providers().auth()->logout());
        QVERIFY2(!logout.failed(), qPrintable(logout.error()));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
    }
};

// Runs the private slots as tests, with init() and cleanup() around each data row as well, so each
// row gets a new window and a new sign-in.
QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
