/*
 * Plays a user's session against the budgets page and checks both what is drawn and what is sent
 * over HTTP. Each test signs in, queues one reply for the budgets and one for the transactions,
 * goes to the page, then finds items by objectName and compares their text, colour or geometry.
 * Replies must be queued before the action that triggers the request, since an unscripted request
 * is answered with {} at once. Server, application and test share one event loop, so waiting in
 * the test is what lets requests and answers move. The server's log of received requests then
 * shows which calls were made, how often and with what body.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "task_result.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// A statically linked QML plugin is dropped by the linker unless something refers to it; this
// macro makes that reference, so the QML module can be found at run time.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// Builds an amount as the screen writes it: every plain space in the argument becomes U+202F, the
// narrow no-break space, so "42 500" can be typed normally in the tests. The suffix is added after
// the replacement and keeps its own space as written.
QString ar(const char* amount) {
    return QString::fromUtf8(amount).replace(u' ', QChar(0x202F)) + QStringLiteral(" Ar");
}

// Over its limit, at its threshold, below it.
const QByteArray budgets = R"([
    {"id":1,"name":"Alimentation","limit":30000,"used":31500,"unit":"kg","unit_price":2500,"quantity":12,"period":"Mois"},
    {"id":2,"name":"Transport","limit":20000,"used":16000,"unit":"","unit_price":1000,"quantity":20,"period":"Semaine"},
    {"id":3,"name":"Loyer","limit":50000,"used":10000,"period":"Trimestre"}])";

// An unforeseen expense with a long note, an unforeseen income, an ordinary expense.
const QByteArray transactions = R"([
    {"id":10,"designation":"Pharmacie","observation":"Ordonnance du docteur Rabe","date":"2024-03-05T10:00:00",
     "amount":8000,"transaction_type":"sortie","isImprevu":true},
    {"id":11,"designation":"Prime","date":"2024-03-06T10:00:00","amount":50000,"transaction_type":"entree",
     "isImprevu":true},
    {"id":12,"designation":"Transport","date":"2024-03-07T10:00:00","amount":16000,"transaction_type":"sortie"}])";
} // namespace

// The budgets screen and the budget dialog on the real root QML, for a user signed in against a
// scripted loopback server.
class TestBudgetsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Declared after the server, so it is destroyed first even without cleanup(): the application
    // never outlives the server it talks to.
    std::unique_ptr<AppWindow> m_app;

    // Asks the running application for its palette at each call, so expected colours follow the
    // mode in force instead of being fixed in the tests.
    ThemeData theme() const { return m_app->providers().theme()->current(); }
    // Null when no visible item has this name, which is why the tests can write !item(...) to say
    // that something is not shown.
    QQuickItem* item(const QString& objectName) const { return m_app->visibleItem(objectName); }
    // The item must be on screen: the result of the lookup is used without a null check, so wait
    // for the item or verify it first.
    QColor colourOf(const QString& objectName) const {
        return item(objectName)->property("color").value<QColor>();
    }

    void signIn() {
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        // The login waits until the start-up session check is over, so that the two replies below
        // are queued for the login and not for a request made while starting.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        // These replies are bound to no path and are used up in arrival order: the first request
        // gets the token, the second the user's profile. Swapping the two lines would hand the
        // profile to the login.
        m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        // resultOf() runs a nested event loop, in which the loopback server can answer, and keeps
        // an exception as a value, so a failed login is reported with its own message.
        const auto signedIn = resultOf(m_app->providers().auth()->login("ana@example.org", "pw"));
        QVERIFY2(!signedIn.failed(), qPrintable(signedIn.error()));
    }

    // Opens "/budgets" with these replies to the budgets and the transactions.
    void open(ScriptedReply budgetsReply, ScriptedReply transactionsReply) {
        signIn();
        // Bound to their paths because the page sends both requests together and they may arrive
        // in either order. They are queued after the sign-in and before the navigation that makes
        // the page fetch.
        m_server->enqueueFor("/budgets/", std::move(budgetsReply));
        m_server->enqueueFor("/transactions/", std::move(transactionsReply));
        m_app->router().go(QStringLiteral("/budgets"));
        QTRY_VERIFY(item(QStringLiteral("budgetsListScreen")));
    }

    void openWithFigures() {
        open(ScriptedReply::json(200, budgets), ScriptedReply::json(200, transactions));
        // The table needs the transactions' answer, so waiting for it, and not just for the page,
        // means that the figures have arrived.
        QTRY_VERIFY(item(QStringLiteral("unforeseenTable")));
    }

    // Scrolls the control into view by giving it the focus, as Tab would, then clicks it.
    bool clickInView(const QString& objectName, const QString& focusName = {}) {
        // focusName serves items that are clicked but are not themselves what takes the focus: a
        // budget row is reached through its "Edit" control, an overrun row through the unforeseen
        // row near it.
        QQuickItem* focus = item(focusName.isEmpty() ? objectName : focusName);
        if (!focus)
            return false;
        // The page's height must be laid out before it can scroll to the control.
        QQuickTest::qWaitForPolish(m_app->window());
        focus->forceActiveFocus(Qt::TabFocusReason);
        // The focus change may move the page; the second wait lets positions settle before click()
        // works out the item's centre.
        QQuickTest::qWaitForPolish(m_app->window());
        return click(*m_app, objectName);
    }

    // Searches the log of the whole test, in arrival order, and returns copies. The page's own
    // first fetch is included, so tests that expect a refresh note the count beforehand and
    // compare with that. The path is matched exactly, without the query.
    QList<ReceivedRequest> requestsTo(const QByteArray& method, const QByteArray& path) const {
        QList<ReceivedRequest> found;
        for (const ReceivedRequest& request : m_server->received()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }

    QVariantMap openedDialogArguments() const {
        DialogHost* dialogs = m_app->providers().dialogs();
        // Reads the last row of the dialog host's model, so a dialog must be open when this is
        // called.
        return dialogs->data(dialogs->index(dialogs->rowCount() - 1), DialogHost::ArgumentsRole).toMap();
    }

    // The screen with its figures, then the new budget dialog with "Alimentation", 2500 × 12 typed.
    bool openNewBudgetWithFood() {
        openWithFigures();
        // The steps are joined with && so the first one that fails ends the sequence and the
        // caller's QVERIFY reports it. qWaitFor() is used because the QTRY macros return without a
        // value and cannot stand in a function returning bool.
        return click(*m_app, "newBudgetButton") &&
               QTest::qWaitFor([this] { return item("budgetFormDialog") != nullptr; }) &&
               typeInto(*m_app, "budgetNameField", "Alimentation") &&
               typeInto(*m_app, "budgetUnitPriceField", "2500") &&
               typeInto(*m_app, "budgetQuantityField", "12");
    }

    void openBudgetDialog(const QString& budgetRow) {
        // For "budgetRow_Transport" the focus goes to "budgetRow_TransportEdit", while the click
        // lands on the centre of the row itself.
        QVERIFY(clickInView(budgetRow, budgetRow + QStringLiteral("Edit")));
        QTRY_VERIFY(item(QStringLiteral("budgetFormDialog")));
    }

private slots:
    void init() {
        // Runs before every test and every data row. A token left in storage could let the
        // application start with a session already restored, while signIn() counts on a login from
        // scratch.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        // The application is missing when a test stopped before signIn() created it, hence the
        // first check. The logout needs the server still running, so it comes before both resets;
        // its outcome is ignored because the test is already over.
        if (m_app && m_app->providers().auth()->state().isAuthenticated())
            resultOf(m_app->providers().auth()->logout());
        // The application goes before the server, so no request of its own can be left facing a
        // server that has been destroyed.
        m_app.reset();
        m_server.reset();
    }

    void showsARingWhileTheBudgetsLoad() {
        ScriptedReply held = ScriptedReply::json(200, budgets);
        held.held = true;
        open(held, ScriptedReply::json(200, transactions));
        // A held request proves that the budgets were asked for and not yet answered, so the
        // loading state is certain here and does not depend on timing. Only release() ends it.
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(item(QStringLiteral("budgetsLoading")));
        QVERIFY(!item(QStringLiteral("budgetSummaryCard")));
        m_server->release();
        QTRY_VERIFY(item(QStringLiteral("budgetSummaryCard")));
        QVERIFY(!item(QStringLiteral("budgetsLoading")));
    }

    void summaryCardAndPlannedBudgets() {
        openWithFigures();
        // Used is 31 500 + 16 000 + 10 000 = 57 500 and the limits add up to 30 000 + 20 000 + 50
        // 000 = 100 000, which leaves 42 500. An overrun lowers the total remaining: Alimentation
        // counts with its full 31 500.
        QCOMPARE(shownText(*m_app, "summaryRemaining"), ar("42 500"));
        QCOMPARE(shownText(*m_app, "summaryUsed"), ar("57 500"));
        QCOMPARE(shownText(*m_app, "summaryLimit"), ar("100 000"));
        // 57 500 / 100 000 = 0.575: the bar uses the exact share, not the rounded percentage shown
        // as text.
        QCOMPARE(item("summaryBarFill")->width(), item("summaryBar")->width() * 0.575);

        // What one budget row must show. bar is the filled share of the track, from 0 to 1.
        struct Row {
            const char* name;
            QString used, percent, remaining;
            QColor usedColour, percentColour, remainingColour, badge;
            double bar;
        };
        // One row for each state. 31 500 of 30 000 is 105 %: everything is in the expense colour,
        // the remainder is negative and the bar stops at 1.0 instead of growing past its track. 16
        // 000 of 20 000 is exactly 80 % and already gets the warning colour. 10 000 of 50 000 is
        // 20 % and stays in the income colour.
        const QList<Row> rows{
            {"Alimentation", ar("31 500"), "105%", ar("-1 500") + " restant", theme().expenseText,
             theme().expenseText, theme().expenseText, ThemeData::tint(theme().expense), 1.0},
            {"Transport", ar("16 000"), "80%", ar("4 000") + " restant", theme().onSurface,
             theme().warningText, theme().incomeText, ThemeData::tint(theme().warning), 0.8},
            {"Loyer", ar("10 000"), "20%", ar("40 000") + " restant", theme().onSurface, theme().incomeText,
             theme().incomeText, ThemeData::tint(theme().income), 0.2},
        };
        for (const Row& row : rows) {
            const QString name = QStringLiteral("budgetRow_") + row.name;
            const QString tracking = name + "Tracking";
            QVERIFY2(item(name), row.name);
            QCOMPARE(shownText(*m_app, tracking + "Used"), row.used);
            QCOMPARE(colourOf(tracking + "Used"), row.usedColour);
            QCOMPARE(shownText(*m_app, tracking + "Percent"), row.percent);
            QCOMPARE(colourOf(tracking + "Percent"), row.percentColour);
            QCOMPARE(shownText(*m_app, tracking + "Remaining"), row.remaining);
            QCOMPARE(colourOf(tracking + "Remaining"), row.remainingColour);
            QCOMPARE(colourOf(name + "Badge"), row.badge);
            QCOMPARE(item(tracking + "BarFill")->width(), item(tracking + "Bar")->width() * row.bar);
        }
        QCOMPARE(colourOf("budgetRow_AlimentationTrackingBarFill"), theme().expense);
        // At its threshold a budget changes the colour of its percentage and badge, but the bar
        // keeps the primary colour; only the overrun above turns the bar to the expense colour.
        QCOMPARE(colourOf("budgetRow_TransportTrackingBarFill"), theme().primary);

        // The total: 57 500 of 100 000, 57.5 % shown as 58 %, green.
        QVERIFY(item("budgetTotalRow"));
        QCOMPARE(shownText(*m_app, "budgetTotalUsed"), ar("57 500"));
        QCOMPARE(shownText(*m_app, "budgetTotalLimit"), "/ " + ar("100 000"));
        QCOMPARE(shownText(*m_app, "budgetTotalPercent"), QStringLiteral("58%"));
        QCOMPARE(colourOf("budgetTotalPercent"), theme().incomeText);
        QCOMPARE(shownText(*m_app, "budgetTotalRemaining"), ar("42 500") + " restant");
        // The amounts arrive after the row is laid out: the used amount still ends before the limit.
        QTRY_VERIFY(item("budgetTotalUsed")->x() + item("budgetTotalUsed")->implicitWidth() <=
                    item("budgetTotalLimit")->x());
    }

    void unforeseenAndOverruns() {
        openWithFigures();
        const QString overrun = QStringLiteral("overrunRow_Dépassement: Alimentation");
        // 31 500 used less the limit of 30 000. The row's name carries the whole label,
        // "Dépassement: " and then the budget's name.
        QCOMPARE(shownText(*m_app, overrun + "Amount"), ar("1 500"));
        QCOMPARE(colourOf(overrun + "Amount"), theme().expenseText);
        // The note is cut after 20 characters and three dots are added: "Ordonnance du docteu" is
        // exactly 20 long.
        QCOMPARE(shownText(*m_app, "unforeseenRow_PharmacieNote"), QStringLiteral("Ordonnance du docteu..."));
        QCOMPARE(shownText(*m_app, "unforeseenRow_PharmacieAmount"), ar("8 000"));
        QCOMPARE(colourOf("unforeseenRow_PharmacieAmount"), theme().warningText);
        // The unforeseen income and the ordinary expense are shown nowhere.
        QVERIFY(!item("unforeseenRow_Prime"));
        QVERIFY(!item("unforeseenRow_Transport"));
        // 8 000 for the pharmacy plus the overrun of 1 500. The unforeseen income of 50 000 would
        // show up here at once if it were counted.
        QCOMPARE(shownText(*m_app, "unforeseenTotal"), ar("9 500"));
        // Overrun rows come first.
        QQuickTest::qWaitForPolish(m_app->window());
        QVERIFY(item(overrun)->y() < item("unforeseenRow_Pharmacie")->y());
    }

    // A month of many unforeseen expenses: only the rows near the view have their cells, each row is
    // as high as its cells (with a note or without) whether they are made or not, and Tab reaches
    // every row, making the cells of each row it comes to.
    void aLongMonthMakesOnlyTheRowsNearTheView() {
        // Even numbers get a note and odd ones an empty one, so rows of both kinds alternate all
        // the way down and each kind has its height checked.
        QJsonArray expenses;
        for (int n = 0; n < 60; ++n)
            expenses.append(QJsonObject{{"id", 100 + n},
                                        {"designation", QStringLiteral("Imprévu %1").arg(n)},
                                        {"observation", n % 2 ? QString() : QStringLiteral("Note %1").arg(n)},
                                        {"date", "2024-03-05T10:00:00"},
                                        {"amount", 100 + n},
                                        {"transaction_type", "sortie"},
                                        {"isImprevu", true}});
        // The list is wrapped in an object under "items" here, while the shared fixture is a bare
        // array: the page has to read both forms.
        open(ScriptedReply::json(200, budgets),
             ScriptedReply::json(200, QJsonDocument(QJsonObject{{"items", expenses}, {"next", QJsonValue()}})
                                          .toJson(QJsonDocument::Compact)));
        QTRY_VERIFY(item("unforeseenRow_Imprévu 0Description"));
        QQuickTest::qWaitForPolish(m_app->window());
        // The last row exists as an item, so it takes up its place in the page and can receive the
        // focus, but the cells inside it have not been made.
        QVERIFY(item("unforeseenRow_Imprévu 59"));
        QVERIFY(!item("unforeseenRow_Imprévu 59Description"));

        // The expected height is the cells' implicit height plus 24, and at least 56: cells of 20
        // give 56, cells of 40 give 64. The cells must exist when this is called, so it is used
        // only on the row that has just received the focus.
        const auto rowMatchesItsCells = [this](const QString& row) {
            const qreal cells = item(row + "Cells")->implicitHeight();
            return cells > 0 && item(row)->height() == std::max(56.0, cells + 24);
        };
        item("unforeseenRow_Imprévu 0")->forceActiveFocus(Qt::TabFocusReason);
        // Starting from row 0, each Tab must move exactly one row on; 59 presses end on "Imprévu
        // 59". The wait after each press gives the page time to scroll and make the cells before
        // they are measured.
        for (int n = 1; n < 60; ++n) {
            QTest::keyClick(m_app->window(), Qt::Key_Tab);
            QQuickTest::qWaitForPolish(m_app->window());
            const QString row = QStringLiteral("unforeseenRow_Imprévu %1").arg(n);
            QVERIFY2(item(row)->hasActiveFocus(), qPrintable(row));
            QVERIFY2(rowMatchesItsCells(row), qPrintable(row));
        }
        // With the focus on the last row, the cells of the first are gone again: cells are dropped
        // once their row is far from the view, so their number does not grow with scrolling.
        QVERIFY(!item("unforeseenRow_Imprévu 0Description"));
    }

    void noBudgetsAndNoUnforeseen() {
        open(ScriptedReply::json(200, "[]"), ScriptedReply::json(200, R"({"items":[]})"));
        QTRY_VERIFY(item("noUnforeseen"));
        QVERIFY(item("noBudgets"));
        QCOMPARE(shownText(*m_app, "summaryRemaining"), ar("0"));
        QCOMPARE(shownText(*m_app, "summaryUsed"), ar("0"));
        QCOMPARE(shownText(*m_app, "summaryLimit"), ar("0"));
        // With a total limit of 0 there is no share to compute, so no fill is shown at all, and
        // the total rows disappear instead of showing zeros.
        QVERIFY(!item("summaryBarFill"));
        QVERIFY(!item("budgetTotalRow"));
        QVERIFY(!item("unforeseenTotalRow"));
    }

    // Scrolled to the end, the floating "Nouveau Budget" button covers nothing, whichever section
    // comes last.
    void theFloatingButtonLeavesTheLastLineFree_data() {
        // Each data row gives the two reply bodies and the objectName of the item expected at the
        // very bottom of the page.
        QTest::addColumn<QByteArray>("budgetsReply");
        QTest::addColumn<QByteArray>("transactionsReply");
        QTest::addColumn<QString>("last");
        QTest::newRow("unforeseen expenses and an overrun")
            << budgets << transactions << QStringLiteral("unforeseenTotalRow");
        // Enough budgets for the page to scroll, each within its limit, and no unforeseen expense: the
        // empty line comes last.
        QByteArray withinLimits = "[";
        // The comma goes in front of every object but the first, so the array needs no trimming:
        // for 2 the text is ,{"id":2,"name":"Budget 2",...}. Both places marked %2 are filled by
        // the one arg(id). The closing bracket is added where the data row is built.
        for (int id = 1; id <= 8; ++id)
            withinLimits += QStringLiteral(R"(%1{"id":%2,"name":"Budget %2","limit":20000,"used":1000})")
                                .arg(id > 1 ? "," : "")
                                .arg(id)
                                .toUtf8();
        QTest::newRow("none") << withinLimits + "]" << QByteArray("[]") << QStringLiteral("noUnforeseen");
    }

    void theFloatingButtonLeavesTheLastLineFree() {
        QFETCH(QByteArray, budgetsReply);
        QFETCH(QByteArray, transactionsReply);
        QFETCH(QString, last);
        open(ScriptedReply::json(200, budgetsReply), ScriptedReply::json(200, transactionsReply));
        QTRY_VERIFY(item(last));
        QQuickTest::qWaitForPolish(m_app->window());
        auto* flickable = item("budgetsScroll")->property("contentItem").value<QQuickItem*>();
        QVERIFY(flickable);
        // The furthest scroll position is the content's height less the view's: content of 900 in
        // a view of 600 ends at 300. A page shorter than its view would give a negative number,
        // which std::max turns into 0.
        const double end = flickable->property("contentHeight").toDouble() - flickable->height();
        QVERIFY(flickable->setProperty("contentY", std::max(0.0, end)));
        QQuickTest::qWaitForPolish(m_app->window());
        QQuickItem* button = item("newBudgetButton");
        // Button and last line have different parents, so both rectangles are mapped to scene
        // coordinates before they are compared. Rectangles that merely touch along an edge do not
        // count as intersecting.
        const QRectF buttonArea = button->mapRectToScene(button->boundingRect());
        const QRectF lastArea = item(last)->mapRectToScene(item(last)->boundingRect());
        QVERIFY2(!buttonArea.intersects(lastArea),
                 qPrintable(QStringLiteral("button %1,%2 over %3 ending at %4")
                                .arg(buttonArea.left())
                                .arg(buttonArea.top())
                                .arg(last)
                                .arg(lastArea.bottom())));
    }

    // The floating "Nouveau Budget" button lies outside the scrolling area at any window size, so no
    // scroll position puts a figure or a heading under it.
    void theFloatingButtonCoversNoContent_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void theFloatingButtonCoversNoContent() {
        QFETCH(QSize, size);
        openWithFigures();
        m_app->window()->resize(size);
        QTRY_VERIFY(item("unforeseenTotalRow"));
        // The new size reaches the content item through window events, some time after resize()
        // returns. Measuring earlier could still give the geometry of the old size.
        QTRY_COMPARE(m_app->window()->contentItem()->size(), QSizeF(size));
        QQuickTest::qWaitForPolish(m_app->window());
        QQuickItem* scroll = item("budgetsScroll");
        QQuickItem* button = item("newBudgetButton");
        const QRectF scrollArea = scroll->mapRectToScene(scroll->boundingRect());
        const QRectF buttonArea = button->mapRectToScene(button->boundingRect());
        QVERIFY2(!buttonArea.intersects(scrollArea),
                 qPrintable(QStringLiteral("button from %1 over the scrolling area ending at %2")
                                .arg(buttonArea.top())
                                .arg(scrollArea.bottom())));
        // A button pushed out of the window would pass the check above too, so it must also lie
        // wholly inside the window.
        QVERIFY2(QRectF(QPointF(0, 0), m_app->window()->size()).contains(buttonArea),
                 qPrintable(QStringLiteral("button at %1,%2 %3x%4")
                                .arg(buttonArea.left())
                                .arg(buttonArea.top())
                                .arg(buttonArea.width())
                                .arg(buttonArea.height())));
    }

    // Scrolled down, the page's content stays below the bars: the summary card gone above the
    // scrolling area leaves the top bar and the page's bar as they were.
    void scrolledContentStaysBelowTheBars() {
        openWithFigures();
        QQuickTest::qWaitForPolish(m_app->window());
        QQuickItem* scroll = item("budgetsScroll");
        // The top edge of the scrolling area in scene coordinates, which is the height of
        // everything above it. It must be greater than zero, or the two pictures compared below
        // would be empty and equal whatever happened.
        const int barsHeight = int(scroll->mapToScene(QPointF(0, 0)).y());
        QVERIFY(barsHeight > 0);
        const QImage before = m_app->window()->grabWindow().copy(0, 0, m_app->window()->width(), barsHeight);
        // The summary card wholly above the scrolling area's top edge, its lower edge 40 above it.
        QQuickItem* card = item("budgetSummaryCard");
        // Measured with the page unscrolled, the card's lower edge is also the scroll offset that
        // brings it to the area's top edge. With an edge at 200, a contentY of 240 puts it 40
        // above the area, where it would be painted over the bars if the content were not clipped.
        const qreal cardBottom = card->mapToItem(scroll, QPointF(0, card->height())).y();
        QVERIFY(
            scroll->property("contentItem").value<QQuickItem*>()->setProperty("contentY", cardBottom + 40));
        QQuickTest::qWaitForPolish(m_app->window());
        const QImage after = m_app->window()->grabWindow().copy(0, 0, m_app->window()->width(), barsHeight);
        // Compares every pixel of the strip above the scrolling area, so even a faint trace of the
        // card there fails the test.
        QCOMPARE(after, before);
    }

    // The budgets failing leave one line, and the add buttons usable.
    void budgetsErrorLeavesTheAddButtons() {
        open(ScriptedReply::json(500, R"({"detail":"down"})"), ScriptedReply::json(200, transactions));
        QTRY_VERIFY(item("budgetsError"));
        QVERIFY(shownText(*m_app, "budgetsError").startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!item("budgetSummaryCard"));
        // Both buttons lead to the same empty form. Each pass waits until the dialog has gone,
        // because a dialog still open would receive the next click in place of the button.
        for (const char* button : {"addBudgetButton", "newBudgetButton"}) {
            QVERIFY(click(*m_app, button));
            QTRY_VERIFY(item("budgetFormDialog"));
            QCOMPARE(shownText(*m_app, "budgetDialogTitle"), QStringLiteral("Nouveau budget"));
            QVERIFY(click(*m_app, "budgetCancelButton"));
            QTRY_VERIFY(!item("budgetFormDialog"));
        }
    }

    void transactionsErrorOnlyInItsSection() {
        // An object without "items" is no list of transactions.
        open(ScriptedReply::json(200, budgets), ScriptedReply::json(200, R"({"detail":"odd"})"));
        QTRY_VERIFY(item("transactionsError"));
        QVERIFY(shownText(*m_app, "transactionsError").startsWith(QStringLiteral("Erreur: ")));
        // The reply had status 200, yet its content counts as a failure. The budgets' half of the
        // page is drawn from its own answer and must not be affected.
        QVERIFY(item("budgetSummaryCard"));
        QVERIFY(item("budgetRow_Alimentation"));
        QVERIFY(!item("unforeseenTable"));
        QVERIFY(!item("budgetsError"));
    }

    void anUnforeseenRowOpensTheTransactionDialog() {
        openWithFigures();
        // An overrun is no transaction: it opens nothing.
        QVERIFY(clickInView("overrunRow_Dépassement: Alimentation", "unforeseenRow_Pharmacie"));
        // The overrun row was brought into view by focusing the Pharmacie row near it. No dialog
        // may be open at this point, or the one found below could come from the wrong row.
        QCOMPARE(m_app->providers().dialogs()->rowCount(), 0);
        QVERIFY(clickInView("unforeseenRow_Pharmacie"));
        QTRY_VERIFY(item("transactionFormDialog"));
        // The backend sends the id as the number 10, while the transaction carries it as text.
        QCOMPARE(openedDialogArguments().value("transaction").value<Transaction>().id(),
                 QStringLiteral("10"));
    }

    void aBudgetRowOpensTheEditDialog() {
        openWithFigures();
        openBudgetDialog("budgetRow_Transport");
        QCOMPARE(shownText(*m_app, "budgetDialogTitle"), QStringLiteral("Modifier budget"));
        QCOMPARE(shownText(*m_app, "budgetNameField"), QStringLiteral("Transport"));
        // Amounts loaded from the backend are written with a decimal, "1000.0", whereas a limit
        // worked out from typed entries has none when it is whole, as the new budget's "30000"
        // shows.
        QCOMPARE(shownText(*m_app, "budgetUnitPriceField"), QStringLiteral("1000.0"));
        QCOMPARE(shownText(*m_app, "budgetQuantityField"), QStringLiteral("20.0"));
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("20000.0"));
        QCOMPARE(item("budgetPeriodField")->property("displayText").toString(), QStringLiteral("Semaine"));
        QVERIFY(item("budgetDeleteButton"));
        QCOMPARE(shownText(*m_app, "budgetSaveButton"), QStringLiteral("MODIFIER"));
    }

    // The Part's example: 2500 × 12, sent as floating-point numbers with the default period.
    void aNewBudgetIsSentAsTyped() {
        QVERIFY(openNewBudgetWithFood());
        // The limit was never typed: the form works it out as 2500 × 12.
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("30000"));

        // Replies queued for a path do not distinguish methods, so order decides: the POST takes
        // the 201, and the fetch that follows it takes the list.
        m_server->enqueueFor("/budgets/",
                             ScriptedReply::json(201, R"({"id":4,"name":"Alimentation","limit":30000})"));
        m_server->enqueueFor("/budgets/", ScriptedReply::json(200, budgets));
        const qsizetype gets = requestsTo("GET", "/budgets/").size();
        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        const QList<ReceivedRequest> posts = requestsTo("POST", "/budgets/");
        QCOMPARE(posts.size(), 1);
        // The body is compared byte for byte, which fixes the order of the keys and the ".0" on
        // whole numbers as well as the values. The unit left empty is sent as an empty string, not
        // omitted.
        QCOMPARE(posts.first().body,
                 QByteArray(R"({"name":"Alimentation","limit":30000.0,"unit":"","unit_price":2500.0,)"
                            R"("quantity":12.0,"period":"Mois"})"));
        // The screen follows: the budgets are fetched again.
        QTRY_COMPARE(requestsTo("GET", "/budgets/").size(), gets + 1);
    }

    // The second press of a double click lands once the save has its answer, while the dialog fades
    // out: one budget.
    void aDoubleClickOnSaveStoresOneBudget() {
        QVERIFY(openNewBudgetWithFood());
        m_server->enqueueFor("/budgets/", ScriptedReply::json(201, R"({"id":4,"name":"Alimentation"})"));
        m_server->enqueueFor("/budgets/", ScriptedReply::json(200, budgets));
        const qsizetype gets = requestsTo("GET", "/budgets/").size();
        const QQuickItem* save = item("budgetSaveButton");
        // The point is worked out once, while the dialog is fully open. Both presses are then sent
        // straight to the window, without the lookup, scrolling and waiting of click(), so the
        // second falls on the same spot however far the dialog has faded.
        const QPoint onSave = save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint();

        QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, onSave);
        // The refresh follows the answer: the dialog has it now.
        QTRY_COMPARE(requestsTo("GET", "/budgets/").size(), gets + 1);
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, onSave);
        QTRY_VERIFY(!item("budgetFormDialog"));
        // Counted only after the dialog has gone, so a second POST caused by the late press would
        // have had its chance to be sent.
        QCOMPARE(requestsTo("POST", "/budgets/").size(), 1);
    }

    void invalidEntriesSendNothing() {
        openWithFigures();
        QVERIFY(click(*m_app, "addBudgetButton"));
        QTRY_VERIFY(item("budgetFormDialog"));
        // A decimal comma reads as a French user means it.
        QVERIFY(typeInto(*m_app, "budgetUnitPriceField", "12,5"));
        QVERIFY(typeInto(*m_app, "budgetQuantityField", "3"));
        // 12.5 × 3 = 37.5, written with two decimals because it is not whole. The text "douze"
        // below is no number and brings the limit back to 0 instead of leaving the last good
        // result.
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("37.50"));
        QVERIFY(typeInto(*m_app, "budgetUnitPriceField", "douze"));
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("0"));
        QVERIFY(click(*m_app, "budgetSaveButton"));
        // One press on save marks every wrong entry at once: the empty name, the price that is no
        // number, and the limit of 0 that follows from it. The quantity of 3 is valid.
        QCOMPARE(shownText(*m_app, "budgetNameMessage"), QStringLiteral("Requis"));
        QCOMPARE(shownText(*m_app, "budgetUnitPriceMessage"), QStringLiteral("Invalide"));
        QCOMPARE(shownText(*m_app, "budgetLimitMessage"), QStringLiteral("Montant valide requis"));
        QVERIFY(item("budgetFormDialog"));
        QVERIFY(requestsTo("POST", "/budgets/").isEmpty());
    }

    // "Annuler" in the confirmation sends nothing and keeps the dialog; yes resends the same figures,
    // with the period the backend had even though it is none of the four.
    void anEditIsConfirmedFirst() {
        openWithFigures();
        openBudgetDialog("budgetRow_Loyer");
        // "Trimestre" is not among the choices offered, so nothing is selected in the list. The
        // original text has to be kept apart from the selection, or saving would lose it.
        QCOMPARE(item("budgetPeriodField")->property("currentIndex").toInt(), -1);

        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QCOMPARE(shownText(*m_app, "confirmText"),
                 QStringLiteral("Voulez-vous vraiment enregistrer les modifications de ce budget ?"));
        QVERIFY(click(*m_app, "confirmCancel"));
        QTRY_VERIFY(!item("confirmDialog"));
        // The form has the answer once its button no longer waits.
        QTRY_VERIFY(!item("budgetSaving"));
        QVERIFY(item("budgetFormDialog"));
        QCOMPARE(shownText(*m_app, "budgetNameField"), QStringLiteral("Loyer"));
        QVERIFY(requestsTo("PUT", "/budgets/3").isEmpty());

        // Queued only after the cancelled attempt has been shown to send nothing, so this answer
        // is there for the confirmed save alone.
        m_server->enqueueFor("/budgets/3",
                             ScriptedReply::json(200, R"({"id":3,"name":"Loyer","limit":50000})"));
        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        const QList<ReceivedRequest> puts = requestsTo("PUT", "/budgets/3");
        QCOMPARE(puts.size(), 1);
        // The backend gave no unit, price or quantity for this budget, so they go out as an empty
        // string and zeros. The limit stays at 50000.0: it is not recomputed as 0 × 0 when the
        // user has changed nothing.
        QCOMPARE(puts.first().body,
                 QByteArray(R"({"name":"Loyer","limit":50000.0,"unit":"","unit_price":0.0,)"
                            R"("quantity":0.0,"period":"Trimestre"})"));
    }

    // A new designation renames the budget's transactions: the dialog says so before saving.
    void renamingSaysTheTransactionsFollow() {
        openWithFigures();
        openBudgetDialog("budgetRow_Transport");
        // The notice depends on the name differing from the stored one, so it must be absent while
        // the field still holds "Transport".
        QVERIFY(!item("renameNotice"));
        QVERIFY(typeInto(*m_app, "budgetNameField", "Essence"));
        const QString notice =
            QStringLiteral("Les transactions « Transport » de ce budget seront renommées en « Essence ».");
        QCOMPARE(shownText(*m_app, "renameNotice"), notice);
        // Takes a picture of the notice in each mode. Light comes last, so the rest of the test
        // runs in the light theme.
        for (const auto mode : {ThemeMode::Dark, ThemeMode::Light}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(mode == ThemeMode::Dark ? QStringLiteral("budget-dialog-rename-dark")
                                                      : QStringLiteral("budget-dialog-rename-light"));
        }
        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QCOMPARE(shownText(*m_app, "confirmText"),
                 notice + "\nVoulez-vous vraiment enregistrer les modifications de ce budget ?");
        // The transactions the rename carried along are fetched again.
        m_server->enqueueFor("/budgets/2",
                             ScriptedReply::json(200, R"({"id":2,"name":"Essence","limit":20000})"));
        const qsizetype transactionGets = requestsTo("GET", "/transactions/").size();
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        // Asks for at least one further fetch, not an exact number. The count was taken before the
        // confirmation, so the page's first fetch cannot satisfy it.
        QTRY_VERIFY(requestsTo("GET", "/transactions/").size() > transactionGets);
    }

    void aFailedSaveKeepsTheEntries() {
        openWithFigures();
        openBudgetDialog("budgetRow_Alimentation");
        QVERIFY(typeInto(*m_app, "budgetQuantityField", "13"));
        // 2500 × 13. Only the quantity was typed; the unit price is the one loaded from the
        // backend.
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("32500"));
        m_server->enqueueFor("/budgets/1", ScriptedReply::json(500, R"({"detail":"down"})"));
        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(item("budgetFormError"));
        QVERIFY(shownText(*m_app, "budgetFormError").startsWith(QStringLiteral("Erreur: ")));
        // The failed answer must not reload the form: the typed 13 and the limit worked out from
        // it are still there, and the button shows its label again, so the user can retry.
        QCOMPARE(shownText(*m_app, "budgetQuantityField"), QStringLiteral("13"));
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("32500"));
        QCOMPARE(shownText(*m_app, "budgetSaveButton"), QStringLiteral("MODIFIER"));
    }

    void deletingIsConfirmedFirst() {
        openWithFigures();
        openBudgetDialog("budgetRow_Transport");
        QVERIFY(click(*m_app, "budgetDeleteButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QCOMPARE(shownText(*m_app, "confirmText"),
                 QStringLiteral("Voulez-vous vraiment supprimer ce budget ?"));
        // Status 204 comes with an empty body, so success has to be read from the status alone. It
        // is queued while the confirmation is still open, because accepting it is what sends the
        // DELETE.
        m_server->enqueueFor("/budgets/2", ScriptedReply::json(204, {}));
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        QCOMPARE(requestsTo("DELETE", "/budgets/2").size(), 1);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class with
// Q_OBJECT is defined in this .cpp, so the moc output is included below, after the full definition
// it needs.
QTEST_MAIN(TestBudgetsScreen)
#include "tst_budgets_screen.moc"
