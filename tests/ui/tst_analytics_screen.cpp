/*
 * Drives the analytics screen with real mouse and key events against a loopback server and
 * compares what the visible items show with figures worked out from canned JSON. A test first sets
 * its replies with serve() and answerTrend(), then calls open() to sign in, navigate and fix the
 * date, and waits on loaded() or on a visible item before it reads. Replies can be replaced in the
 * middle of a test; the next choice in a dropdown then fetches the new ones. The server and the
 * application are rebuilt for each test, so the recorded requests belong to one test alone.
 */
#include "app_window.h"
#include "features/analytics/analytics_view_model.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Pulls the statically linked QML module into this executable. Nothing else here refers to the
// plugin class, so without the import the linker could drop it and the root QML would not find its
// types.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// 15 March 2026: "Cette année" runs from January to December 2026.
const QDate today(2026, 3, 15);

// The 99999 totals and the "actual" figures of 1 are values no test expects on screen. Totals must
// come from /transactions/summary and spending from /analytics/categories, so a screen reading
// them here would fail. From this body the tests expect the planned amounts, 30 000 and 8 000.
const QByteArray summary = R"({"monthly":[3,6,4,8,5,7,9,4,6,5,7,8],"income":99999,"expenses":99999,)"
                           R"("budget_vs_actual":{"Alimentation":{"planned":30000,"actual":1},)"
                           R"("Eau":{"planned":8000,"actual":1}}})";

// The year's figures as the server sums them: January 1 000 of shopping; February 2 000 of rent and a
// 500 repair; March 12 500 of income and 4 000 of rent of which 1 000 unforeseen.
const QByteArray totals = R"({"count":6,"income":12500,"expenses":7500,"net":5000,"balance_before":0,)"
                          R"("categories":[{"name":"Courses","count":1},{"name":"Loyer","count":3},)"
                          R"({"name":"Garage","count":1},{"name":"Salaire","count":1}]})";

// Builds the body of a trend reply: {"2026-02", 0, 500} becomes
// {"month":"2026-02","income":0,"expenses":500}. The month is pasted between the quotes without
// escaping, so it has to be plain text. An empty list gives "[]".
QByteArray months(const QList<std::tuple<const char*, int, int>>& figures) {
    QByteArrayList items;
    for (const auto& [month, income, expenses] : figures)
        items.append(QByteArray(R"({"month":")") + month + R"(","income":)" + QByteArray::number(income) +
                     R"(,"expenses":)" + QByteArray::number(expenses) + "}");
    return '[' + items.join(',') + ']';
}

// The twelve months add up to the figures in `totals`: income 12 500, expenses 1 000 + 2 500 + 4
// 000 = 7 500. April to December are present with zeros, yet the chart must stop at March, the
// month of `today`.
const QByteArray year = months({{"2026-01", 0, 1000},
                                {"2026-02", 0, 2500},
                                {"2026-03", 12500, 4000},
                                {"2026-04", 0, 0},
                                {"2026-05", 0, 0},
                                {"2026-06", 0, 0},
                                {"2026-07", 0, 0},
                                {"2026-08", 0, 0},
                                {"2026-09", 0, 0},
                                {"2026-10", 0, 0},
                                {"2026-11", 0, 0},
                                {"2026-12", 0, 0}});
// January has no entry here and must still be drawn as 0%. The other shares are taken month by
// month against `year`: 500 of 2 500 is 20% in February, 1 000 of 4 000 is 25% in March.
const QByteArray yearUnforeseen = months({{"2026-02", 0, 500}, {"2026-03", 0, 1000}});

// One category is spent beyond its plan (32 000 against 30 000), the other stays within it (5
// 000.5 against 8 000). The half unit also checks the rounding: it is shown as 5 001.
const QByteArray spent = R"([{"category":"Alimentation","amount":32000,"count":3},)"
                         R"({"category":"Eau","amount":5000.5,"count":1}])";

// The narrow no-break space that separates thousands in displayed amounts. Text comparisons are
// exact, so an ordinary space in an expected "12 500" would fail, while the space before "Ar" is
// an ordinary one.
const QString nnbsp = QStringLiteral("\u202F");

// The item with this objectName inside `item`, on the visual tree: views make their delegates
// children of an item without making them its QObject children.
QQuickItem* inside(QQuickItem* item, const QString& objectName) {
    // Depth first: a child is tested, then its whole subtree, then the next sibling, and the first
    // match wins. `item` itself is not tested and must not be null. Names such as "groupLabel"
    // occur once per column, so the search has to start from the right column.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = inside(child, objectName))
            return found;
    }
    return nullptr;
}
} // namespace

// The analytics screen on the real root QML, for a user signed in against a scripted loopback server
// that answers the summary and the transactions list with the bodies each test gives.
class TestAnalyticsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Null until open() creates it. It is declared after the server whose address it uses, so it
    // is also destroyed before it.
    std::unique_ptr<AppWindow> m_app;

    // The summary, the totals of the filter and what was spent by category, whatever is asked.
    void serve(const QByteArray& summaryBody, const QByteArray& totalsBody, bool holdSummary = false) {
        // The summary is the one reply that can be held back: with `holdSummary` the server keeps
        // its answer until release(), which lets a test look at the screen while it waits.
        ScriptedReply summaryReply = ScriptedReply::json(200, summaryBody);
        summaryReply.held = holdSummary;
        m_server->route("GET", "/analytics/summary", summaryReply);
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, totalsBody));
        m_server->route("GET", "/analytics/categories", ScriptedReply::json(200, spent));
    }

    // The trend from now on, and its unforeseen part.
    void answerTrend(const QByteArray& trend, const QByteArray& unforeseen) {
        // The screen asks for the trend twice, once for all transactions and once with
        // imprevu=true. The second route tells the two requests apart by that query field. A call
        // in the middle of a test replaces both, so the two series stay consistent.
        m_server->route("GET", "/analytics/trend", ScriptedReply::json(200, trend));
        m_server->route("GET", "/analytics/trend", "imprevu=true", ScriptedReply::json(200, unforeseen));
    }

    // The queries of the trends received so far, "tz" left out.
    QList<QByteArray> trendQueries() const {
        // The list covers the whole test, in order of arrival, and is not emptied when the filter
        // changes. Finding a query in it proves that it was sent at some point, so the tests look
        // for dates or categories that earlier filters did not have.
        QList<QByteArray> queries;
        for (const ReceivedRequest& request : m_server->received()) {
            if (request.path != "/analytics/trend")
                continue;
            // Splitting comes before percent-decoding, so an encoded "&" inside a value stays
            // within its field.
            QByteArrayList fields = request.query.split('&');
            // Expected queries can then be written without a time zone: "from=A&tz=B&category=C"
            // is reported as "from=A&category=C", the remaining fields keeping their order.
            fields.removeIf([](const QByteArray& field) { return field.startsWith("tz="); });
            queries.append(QByteArray::fromPercentEncoding(fields.join('&')));
        }
        return queries;
    }

    // Signs in and opens "/analytics", with today's date fixed.
    void open() {
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        // The start-up restore of a stored session has to finish before the login below, so that
        // the two do not overlap.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        // Login takes two replies from the queue, first the token and then the profile, so both
        // must be queued before it starts and in this order. The expected amounts carry the
        // profile's currency, "Ar".
        m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok","token_type":"bearer"})"));
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        // waitFor runs a nested event loop until the coroutine ends, so the network events that
        // the login depends on are still handled.
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        m_app->router().go(QStringLiteral("/analytics"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("analyticsScreen")));
        // The clock comes last because view() finds its object through the loaded screen. Both
        // "Cette année" and the last month drawn depend on it: with 15 March 2026 the queries span
        // 2026 and the trend has three columns.
        view()->setClock([] { return QDateTime(today, QTime(10, 0)); });
    }

    // The summary and the figures have arrived.
    bool loaded() const {
        // The view is looked up again at each poll, since it may not exist at the first one. False
        // means that the wait timed out, so callers check the result.
        return QTest::qWaitFor([&] { return view() && view()->ready(); });
    }

    // Null when no object has this name or when it is of another type. Looking it up on each call
    // avoids keeping a pointer across a reload.
    AnalyticsViewModel* view() const {
        return qobject_cast<AnalyticsViewModel*>(m_app->object(QStringLiteral("analyticsView")));
    }

    // False covers both an item that does not exist and one that is hidden; the tests do not tell
    // the two apart.
    bool shown(const char* objectName) const { return m_app->visibleItem(QString::fromLatin1(objectName)); }

    // An item that is not shown also gives an empty string, so an expected text must be non-empty
    // to prove that the item is there.
    QString text(const char* objectName) const { return shownText(*m_app, QString::fromLatin1(objectName)); }

    // The drawn heights of the trend's income or expense bars, oldest first, as parts of the plot.
    QList<double> trendHeights(const char* series) const {
        // Bars are numbered from 0 and the walk stops at the first number without a visible item.
        // A month of zero therefore has to keep a bar of height 0: {0, 0, 12500/15000} is read
        // only if the first two bars exist.
        QList<double> heights;
        const double plot =
            m_app->visibleItem(QStringLiteral("trendChart"))->property("plotHeight").toDouble();
        for (int i = 0;; ++i) {
            QQuickItem* bar = m_app->visibleItem(QString::fromLatin1(series) + QString::number(i));
            if (!bar)
                return heights;
            // Dividing by the plot's height makes the result independent of the window size: 12
            // 500 on a scale up to 15 000 is 5/6 in any layout.
            heights.append(bar->height() / plot);
        }
    }

    // The month names under the trend's bars.
    QStringList trendLabels() const {
        // The same walk as for the bars, on the month columns. With no column at all the list is
        // empty, which is how the empty ledger is recognised.
        QStringList labels;
        for (int i = 0;; ++i) {
            QQuickItem* month = m_app->visibleItem(QStringLiteral("trendMonth_%1").arg(i));
            if (!month)
                return labels;
            labels.append(inside(month, QStringLiteral("groupLabel"))->property("text").toString());
        }
    }

    // The percentages over the unforeseen bars, oldest first; empty for a month without a bar.
    QStringList unforeseenPercents() const {
        // A missing column ends the list, whereas a column whose label is hidden adds an empty
        // string. Positions therefore keep matching the months, and a hidden label cannot be
        // mistaken for "0%".
        QStringList percents;
        for (int i = 0;; ++i) {
            QQuickItem* column = m_app->visibleItem(QStringLiteral("unforeseenBar_%1").arg(i));
            if (!column)
                return percents;
            const QQuickItem* label = inside(column, QStringLiteral("percent"));
            percents.append(label->isVisible() ? label->property("text").toString() : QString());
        }
    }

    // What the dropdown with this objectName shows.
    QString choice(const char* selector) const {
        // Dropdowns expose their current entry as displayText, not as the "text" property that
        // shownText() reads. The selector must be visible.
        return m_app->visibleItem(QString::fromLatin1(selector))->property("displayText").toString();
    }

    // Picks entry `index` of the dropdown with this objectName, by mouse.
    bool choose(const QString& selector, int index) {
        // Returns once the list has closed, not once the new figures have arrived, so callers wait
        // for the figures themselves. Entries count from 0: in the period selector 1 is "Mois
        // dernier" and 4 is "Tous".
        if (!click(*m_app, selector))
            return false;
        // Entries are named after their dropdown, for instance "periodSelector_1". The entry is
        // awaited before the click because the list opens asynchronously, and its disappearance is
        // awaited so that a later click does not land on the closing list.
        const QString entry = selector + QStringLiteral("_%1").arg(index);
        return QTest::qWaitFor([&] { return m_app->visibleItem(entry) != nullptr; }) &&
               click(*m_app, entry) && QTest::qWaitFor([&] { return !m_app->visibleItem(entry); });
    }

    // Presses Tab at least once, even when the target already has the focus, and gives up after 40
    // presses so that an unreachable control ends in a failure instead of an endless loop. The
    // focused item itself must bear the name; a focused child does not count.
    bool tabTo(const QString& objectName) {
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(m_app->window(), Qt::Key_Tab);
            const QQuickItem* focused = m_app->window()->activeFocusItem();
            if (focused && focused->objectName() == objectName)
                return true;
        }
        return false;
    }

private slots:
    // A token left in storage by an earlier run would be restored at start-up, so it is removed
    // before an application exists. failureOf() gives an empty string on success, and otherwise
    // the comparison prints the reason.
    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    // Runs after failed tests too, when `m_app` may still be null. The application goes first,
    // while the server it talks to still exists.
    void cleanup() {
        m_app.reset();
        m_server.reset();
        // The next suite starts signed out.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
    }

    void progressUntilTheSummaryArrivesThenTheContent() {
        // The summary is held from the start, so the loading state lasts until the test ends it
        // and does not depend on timing.
        serve(summary, totals, true);
        answerTrend(year, yearUnforeseen);
        open();
        QTRY_VERIFY(m_server->heldCount() >= 1);
        QTRY_VERIFY(shown("analyticsLoading"));
        QVERIFY(!shown("periodSelector"));

        // The dashboard shown after the sign-in reads the same summary, so the held answers are the
        // dashboard's and possibly this screen's; from now on the summary is answered at once.
        serve(summary, totals);
        // release() runs at every poll, so the test need not know how many answers are held or
        // when the last of them was asked for.
        QVERIFY(QTest::qWaitFor([this] {
            m_server->release();
            return shown("periodSelector");
        }));
        QVERIFY(!shown("analyticsLoading"));
        QCOMPARE(text("incomeTotal"), "12" + nnbsp + "500 Ar");
        QCOMPARE(text("expensesTotal"), "7" + nnbsp + "500 Ar");
        QCOMPARE(choice("periodSelector"), QStringLiteral("Cette année"));
        QCOMPARE(choice("categorySelector"), QStringLiteral("Toutes catégories"));
        QCOMPARE(text("totalsScope"),
                 QStringLiteral("Cette année : du 1 janv. 2026 au 31 déc. 2026, toutes catégories"));
    }

    // The selectors and the trend must give way to the error, not stand beside it. The comparison
    // stops at the "Erreur: " prefix, and a failure prints the whole text.
    void aFailedSummaryShowsItsErrorAndNoSelectors() {
        m_server->route("GET", "/analytics/summary", ScriptedReply::json(404, R"({"detail":"Not Found"})"));
        open();
        QTRY_VERIFY(shown("analyticsError"));
        QVERIFY2(text("analyticsError").startsWith(QStringLiteral("Erreur: ")),
                 qPrintable(text("analyticsError")));
        QVERIFY(!shown("periodSelector"));
        QVERIFY(!shown("categorySelector"));
        QVERIFY(!shown("trendCard"));
        QVERIFY(!shown("analyticsLoading"));
    }

    void failedFiguresShowTheirError() {
        // Here the summary succeeds and both trend requests fail, so the error must come from the
        // second stage of loading. The trend routes are set by hand because answerTrend() gives
        // status 200.
        serve(summary, totals);
        m_server->route("GET", "/analytics/trend", ScriptedReply::json(500, R"({"detail":"down"})"));
        m_server->route("GET", "/analytics/trend", "imprevu=true",
                        ScriptedReply::json(500, R"({"detail":"down"})"));
        open();
        QTRY_VERIFY(shown("analyticsError"));
        QVERIFY2(text("analyticsError").startsWith(QStringLiteral("Erreur: ")),
                 qPrintable(text("analyticsError")));
        QVERIFY(!shown("trendCard"));
    }

    // The trend draws the server's income and expenses apart, month by month, named under the bars;
    // the period and the category go to the server, and the totals follow them.
    void theFilterAsksTheServerAndTheTrendShowsTwoSeries() {
        serve(summary, totals);
        answerTrend(year, yearUnforeseen);
        open();
        QVERIFY(loaded());
        // Both ends of a period belong to it: the last second of 31 December is the upper bound.
        // The same range must also be asked with imprevu=true, as the next check shows.
        QVERIFY(trendQueries().contains("from=2026-01-01T00:00:00&to=2026-12-31T23:59:59"));
        QVERIFY(trendQueries().contains("from=2026-01-01T00:00:00&to=2026-12-31T23:59:59&imprevu=true"));
        // January to this month; the scale's top is 15 000 (gridlines at 5 000, 10 000, 15 000).
        QCOMPARE(trendLabels(), (QStringList{"janv.", "févr.", "mars"}));
        QCOMPARE(trendHeights("incomeBar_"), (QList<double>{0, 0, 12500.0 / 15000}));
        QCOMPARE(trendHeights("expenseBar_"),
                 (QList<double>{1000.0 / 15000, 2500.0 / 15000, 4000.0 / 15000}));
        // Grid labels count from 0 at the lowest line, so number 2 is the top one.
        QCOMPARE(inside(m_app->visibleItem(QStringLiteral("trendChart")), QStringLiteral("gridLabel_2"))
                     ->property("text")
                     .toString(),
                 "15" + nnbsp + "000 Ar");
        const auto colour = [this](const char* bar) {
            return m_app->visibleItem(QString::fromLatin1(bar))->property("color").value<QColor>();
        };
        QCOMPARE(colour("incomeBar_2"), m_app->providers().theme()->current().income);
        QCOMPARE(colour("expenseBar_2"), m_app->providers().theme()->current().expense);
        // The share is that of the whole period, 500 + 1 000 = 1 500 of 7 500, and not the mean of
        // the monthly percentages.
        QCOMPARE(text("unforeseenTotal"), "Imprévus : 20% des dépenses, 1" + nnbsp + "500 Ar");
        QCOMPARE(unforeseenPercents(), (QStringList{"0%", "20%", "25%"}));

        // "Mois dernier": February alone.
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(200,
                                            R"({"count":2,"income":0,"expenses":2500,"net":-2500,)"
                                            R"("balance_before":0,"categories":[{"name":"Loyer","count":1},)"
                                            R"({"name":"Garage","count":1}]})"));
        answerTrend(months({{"2026-02", 0, 2500}}), months({{"2026-02", 0, 500}}));
        // The new replies are in place before this choice, because picking the entry is what sends
        // the requests.
        QVERIFY(choose(QStringLiteral("periodSelector"), 1));
        QCOMPARE(choice("periodSelector"), QStringLiteral("Mois dernier"));
        // Labels are awaited first: going from three months to one shows that the new trend has
        // arrived, so its query and its bars can be checked at once. The totals have a request of
        // their own and get their own wait.
        QTRY_COMPARE(trendLabels(), QStringList{"févr."});
        QVERIFY(trendQueries().contains("from=2026-02-01T00:00:00&to=2026-02-28T23:59:59"));
        QCOMPARE(trendHeights("expenseBar_"), QList<double>{2500.0 / 3000});
        QTRY_COMPARE(text("expensesTotal"), "2" + nnbsp + "500 Ar");
        QCOMPARE(text("totalsScope"),
                 QStringLiteral("Mois dernier : du 1 févr. 2026 au 28 févr. 2026, toutes catégories"));
        QCOMPARE(unforeseenPercents(), QStringList{"20%"});
        // "Toutes catégories" comes first, then the server's categories in its order. "Courses"
        // and "Salaire" are gone because the reply for February does not list them.
        QCOMPARE(view()->categoryChoices(), (QStringList{"Toutes catégories", "Loyer", "Garage"}));

        // A category narrows everything to it.
        m_server->route(
            "GET", "/transactions/summary",
            ScriptedReply::json(200, R"({"count":1,"income":0,"expenses":2000,"net":-2000,)"
                                     R"("balance_before":0,"categories":[{"name":"Loyer","count":1}]})"));
        answerTrend(months({{"2026-02", 0, 2000}}), months({{"2026-02", 0, 0}}));
        QVERIFY(choose(QStringLiteral("categorySelector"), 1));
        QCOMPARE(choice("categorySelector"), QStringLiteral("Loyer"));
        // The total changes from 2 500 to 2 000, so this wait cannot be satisfied by the figures
        // of the previous filter.
        QTRY_COMPARE(text("expensesTotal"), "2" + nnbsp + "000 Ar");
        QVERIFY(trendQueries().contains("from=2026-02-01T00:00:00&to=2026-02-28T23:59:59&category=Loyer"));
        QCOMPARE(text("totalsScope"),
                 QStringLiteral("Mois dernier : du 1 févr. 2026 au 28 févr. 2026, catégorie Loyer"));
        // The choices stay those of the period, so another category can be chosen.
        QCOMPARE(view()->categoryChoices(), (QStringList{"Toutes catégories", "Loyer", "Garage"}));
    }

    void anEmptyLedgerDrawsNoBars() {
        serve(summary, R"({"count":0,"income":0,"expenses":0,"net":0,"balance_before":0,"categories":[]})");
        // An empty list of months must be drawn as no columns at all, not as columns of zero.
        answerTrend(months({}), months({}));
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, R"({"items":[],"next":null})"));
        open();
        QVERIFY(loaded());
        QCOMPARE(trendLabels(), QStringList());
        QCOMPARE(view()->categoryChoices(), QStringList{"Toutes catégories"});
        // "Tous" has no first or last date, so the scope line must say so in words. The unforeseen
        // share has no expenses to be a part of, and a sentence takes the place of the percentage.
        QVERIFY(choose(QStringLiteral("periodSelector"), 4));
        QTRY_COMPARE(choice("periodSelector"), QStringLiteral("Tous"));
        QTRY_COMPARE(text("totalsScope"), QStringLiteral("Tous : toutes les dates, toutes catégories"));
        QCOMPARE(trendLabels(), QStringList());
        QCOMPARE(text("unforeseenTotal"), QStringLiteral("Imprévus : aucune dépense sur la période"));
    }

    void hoveringOrFocusingABarShowsItsTooltip() {
        serve(summary, totals);
        answerTrend(year, yearUnforeseen);
        open();
        QVERIFY(loaded());
        QCOMPARE(trendLabels().size(), 3);
        QVERIFY(!shown("trendTip"));

        QVERIFY(hover(*m_app, QStringLiteral("incomeBar_2")));
        QTRY_VERIFY(shown("trendTip"));
        QCOMPARE(text("trendTip"), "mars 2026\nRevenus : 12" + nnbsp + "500 Ar");
        // Moving to the other chart must also close the first chart's tooltip, which is checked
        // once the new one is up.
        QVERIFY(hover(*m_app, QStringLiteral("actualBar_0")));
        QTRY_VERIFY(shown("budgetTip"));
        QCOMPARE(text("budgetTip"), "Alimentation\nRéel : 32" + nnbsp + "000 Ar");
        QVERIFY(!shown("trendTip"));
        QVERIFY(hover(*m_app, QStringLiteral("actualBar_1")));
        // The tooltip is already visible with the text of the previous bar, so the wait is on its
        // text and not on its visibility.
        QTRY_COMPARE(text("budgetTip"), "Eau\nRéel : 5" + nnbsp + "001 Ar");
        m_app->screenshot(QStringLiteral("analytics-budget-tooltip"));
        // Parks the mouse in the corner, outside both charts, so that the tooltips below can come
        // from the keyboard alone.
        QTest::mouseMove(m_app->window(), QPoint(2, 2));
        QTRY_VERIFY(!shown("budgetTip"));

        // The keyboard reaches the chart as one control; Left and Right move between bars, and the
        // chart carries the name of the month reached.
        QVERIFY(tabTo(QStringLiteral("trendChart")));
        QQuickItem* chart = m_app->window()->activeFocusItem();
        QTRY_VERIFY(shown("trendTip"));
        // Focus lands on the first bar, January's income. Its value is 0 and its bar has no
        // height, yet it must be reachable and have a tooltip.
        QCOMPARE(text("trendTip"), "janvier 2026\nRevenus : 0 Ar");
        // Within a month income comes before expenses, so End reaches March's expenses. Left then
        // goes to March's income and, one step further, to February's expenses.
        QTest::keyClick(m_app->window(), Qt::Key_End);
        QCOMPARE(text("trendTip"), "mars 2026\nDépenses : 4" + nnbsp + "000 Ar");
        QCOMPARE(chart->property("currentName").toString(),
                 "mars 2026, revenus : 12" + nnbsp + "500 Ar, dépenses : 4" + nnbsp + "000 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Left);
        QCOMPARE(text("trendTip"), "mars 2026\nRevenus : 12" + nnbsp + "500 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Left);
        QCOMPARE(text("trendTip"), "février 2026\nDépenses : 2" + nnbsp + "500 Ar");

        QVERIFY(tabTo(QStringLiteral("budgetChart")));
        // The same order of steps applies here: planned, then actual, then the next category's
        // planned bar. The trend's tooltip must have closed when the focus left that chart.
        QTRY_COMPARE(text("budgetTip"), "Alimentation\nPrévu : 30" + nnbsp + "000 Ar");
        QCOMPARE(m_app->window()->activeFocusItem()->property("currentName").toString(),
                 "Alimentation, prévu : 30" + nnbsp + "000 Ar, réel : 32" + nnbsp + "000 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Right);
        QCOMPARE(text("budgetTip"), "Alimentation\nRéel : 32" + nnbsp + "000 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Right);
        QCOMPARE(text("budgetTip"), "Eau\nPrévu : 8" + nnbsp + "000 Ar");
        QCOMPARE(m_app->window()->activeFocusItem()->property("currentName").toString(),
                 "Eau, prévu : 8" + nnbsp + "000 Ar, réel : 5" + nnbsp + "001 Ar");
        QVERIFY(!shown("trendTip"));
        m_app->screenshot(QStringLiteral("analytics-budget-keyboard-tooltip"));
    }

    void budgetBarsAndLabels() {
        serve(summary, totals);
        answerTrend(year, yearUnforeseen);
        open();
        QVERIFY(loaded());
        QVERIFY(shown("budgetChart"));
        QVERIFY(!shown("noBudget"));
        QQuickItem* food = m_app->visibleItem(QStringLiteral("budgetGroup_0"));
        QQuickItem* water = m_app->visibleItem(QStringLiteral("budgetGroup_1"));
        // Full names, elided only when the room runs out.
        QCOMPARE(inside(food, QStringLiteral("groupLabel"))->property("text").toString(), "Alimentation");
        // The text property keeps the full name even when it is drawn elided, so the "truncated"
        // flag is needed to prove that the whole name is visible.
        QVERIFY(!inside(food, QStringLiteral("groupLabel"))->property("truncated").toBool());
        QCOMPARE(inside(water, QStringLiteral("groupLabel"))->property("text").toString(), "Eau");
        // A legend and a scale: 32 000 at most, gridlines at 12 000, 24 000 and 36 000.
        QVERIFY(shown("legendEntry_0") && shown("legendEntry_1"));
        QQuickItem* chart = m_app->visibleItem(QStringLiteral("budgetChart"));
        QStringList gridLabels;
        for (int i = 0; i < 3; ++i)
            gridLabels << inside(chart, QStringLiteral("gridLabel_%1").arg(i))->property("text").toString();
        QCOMPARE(gridLabels,
                 (QStringList{"12" + nnbsp + "000 Ar", "24" + nnbsp + "000 Ar", "36" + nnbsp + "000 Ar"}));
        const auto colour = [this](const char* bar) {
            return m_app->visibleItem(QString::fromLatin1(bar))->property("color").value<QColor>();
        };
        // Spending beyond the plan, 32 000 of 30 000, has a colour of its own, while spending
        // within it, 5 000.5 of 8 000, takes the theme's primary colour.
        QCOMPARE(colour("actualBar_0"), QColor::fromRgba(0xFFEF4444));
        QCOMPARE(colour("actualBar_1"), m_app->providers().theme()->current().primary);
        QCOMPARE(colour("plannedBar_0"), QColor::fromRgba(0xFFE2E8F0));
        // The largest figure reaches the top of the bars' area.
        const QQuickItem* foodPlanned = m_app->visibleItem(QStringLiteral("plannedBar_0"));
        const QQuickItem* foodActual = m_app->visibleItem(QStringLiteral("actualBar_0"));
        // Both bars share one scale, so their ratio must be that of the amounts, 0.9375. The next
        // check ties the scale to the axis: 32 000 under a top of 36 000 fills 8/9 of the plot's
        // height.
        QCOMPARE(foodPlanned->height() / foodActual->height(), 30000.0 / 32000.0);
        QCOMPARE(foodActual->height(), chart->property("plotHeight").toDouble() * 32000 / 36000);
        // Bars wide enough to see in a wide card.
        QVERIFY2(foodActual->width() >= 24, qPrintable(QString::number(foodActual->width())));

        // The trend and the planned-versus-actual chart in view, for the pictures.
        QQuickItem* flickable = m_app->visibleItem(QStringLiteral("analyticsScroll"))
                                    ->property("contentItem")
                                    .value<QQuickItem*>();
        QQuickItem* content = flickable->property("contentItem").value<QQuickItem*>();
        // The position is measured inside the content that moves, so it does not depend on the
        // current scroll. A chart at 900 gives contentY 540, which leaves 360 above it; a chart at
        // 200 gives 0, since the page cannot start above its top.
        flickable->setProperty("contentY", std::max(0.0, chart->mapToItem(content, QPointF()).y() - 360));
        m_app->screenshot(QStringLiteral("analytics-charts-light"));
        m_app->providers().theme()->setMode(ThemeMode::Dark);
        // Waiting for the dark colour keeps the second picture from being taken with the light
        // theme still drawn.
        QTRY_COMPARE(colour("plannedBar_0"), QColor::fromRgba(0xFF334155));
        m_app->screenshot(QStringLiteral("analytics-charts-dark"));
    }

    void withoutBudgetsTheCardSaysSo() {
        // Categories with spending are still served here. What decides on the empty message is the
        // missing budgets, not a lack of expenses.
        serve(R"({"monthly":[],"income":0,"expenses":0,"budget_vs_actual":{}})", totals);
        answerTrend(year, yearUnforeseen);
        open();
        QVERIFY(loaded());
        QVERIFY(shown("noBudget"));
        QCOMPARE(text("noBudget"), QStringLiteral("Aucun budget défini"));
        QVERIFY(!shown("budgetChart"));
    }
};

// Provides main() and runs the private slots. The class is declared in this source file, so its
// moc output has to be included below for the meta-object to be defined.
QTEST_MAIN(TestAnalyticsScreen)
#include "tst_analytics_screen.moc"
