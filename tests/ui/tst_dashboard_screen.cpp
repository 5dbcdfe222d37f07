/*
 * Runs the dashboard through Qt Test on the real QML window, with a local server that plays back
 * scripted replies, and checks what is displayed and which queries were sent. A test hands its
 * replies to open or openWithData, which queue them, start the app, sign in and wait for the
 * dashboard. From then on it finds items by object name, waiting with the QTRY macros where the
 * result depends on an asynchronous reply. The server and app pointers are shared state, set up
 * around each test by init and cleanup, so a test must open the app before it looks up an item.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"
#include "json/iso_date_time.h"

#include <QDateTime>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <algorithm>
#include <cmath>
#include <numbers>

// The QML module is linked statically, so its plugin has to be imported by name here for the
// linker to keep it and the engine to find its types.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// A journal page of `count` entries created at `when`, newest first as the backend sends them.
QByteArray journal(int count, const QString& when = QStringLiteral("2024-05-01T10:00:00Z")) {
    // Ids run down from count to 1, so journal(3) yields "Entrée 3", "Entrée 2", "Entrée 1". A
    // count of 0 yields an empty items array, which stands for an empty journal. A null next marks
    // the page as the last one.
    QJsonArray entries;
    for (int i = count; i > 0; --i) {
        entries.append(QJsonObject{{"id", i},
                                   {"action_type", "CREATE_TRANSACTION"},
                                   {"description", QStringLiteral("Entrée %1").arg(i)},
                                   {"timestamp", when},
                                   {"created_at", when}});
    }
    return QJsonDocument(QJsonObject{{"items", entries}, {"next", QJsonValue::Null}})
        .toJson(QJsonDocument::Compact);
}

// The month's expenses by category, as the server adds them up.
QByteArray expenses(const QList<std::pair<QString, double>>& amounts) {
    // An empty category name goes into the JSON as it is; the tests rely on that to get the slice
    // labelled "Autre".
    QJsonArray totals;
    for (const auto& [category, amount] : amounts)
        totals.append(QJsonObject{{"category", category}, {"amount", amount}, {"count", 1}});
    return QJsonDocument(totals).toJson(QJsonDocument::Compact);
}

QByteArray counted(int count) {
    return QStringLiteral(R"({"count":%1})").arg(count).toUtf8();
}

// The query of the last request to `path`.
QUrlQuery lastQuery(const TestServer& server, const QByteArray& path) {
    // Walks the requests from newest to oldest, so a repeated read of the same path yields its
    // latest query. With no match the result is an empty query whose values all read as empty
    // strings, so a test expecting an empty value must first check that the request was made.
    for (auto request = server.received().crbegin(); request != server.received().crend(); ++request) {
        if (request->path == path)
            return QUrlQuery(QString::fromUtf8(request->query));
    }
    return {};
}

// Replaces a space between two digits with U+202F, the narrow no-break space the app displays
// between thousands, so expected amounts can be typed with plain spaces. "1 000 Ar" changes after
// the 1 only; the space before "Ar" has no digit after it and stays.
QString grouped(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("(\\d) (\\d)")), QStringLiteral("\\1\u202F\\2"));
}
} // namespace

// The dashboard on the real root QML, for a user signed in against a scripted loopback server that
// answers each endpoint on its own.
class TestDashboardScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Declared after the server so that it is destroyed first: the app still talks to the server's
    // address while it exists.
    std::unique_ptr<AppWindow> m_app;

    // Scripts the four reads of the dashboard, then signs in and shows it.
    void open(ScriptedReply summary, ScriptedReply history, ScriptedReply categories, ScriptedReply count,
              const std::optional<QString>& lastVisit = std::nullopt) {
        // The replies are queued before the app loads, because the dashboard sends its reads as
        // soon as it is shown and the sign-in needs its two answers as well.
        m_server->enqueueFor("/analytics/summary", std::move(summary));
        m_server->enqueueFor("/history/", std::move(history));
        m_server->enqueueFor("/analytics/categories", std::move(categories));
        m_server->enqueueFor("/history/count", std::move(count));
        m_server->enqueueFor("/auth/login", ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueueFor("/auth/me",
                             ScriptedReply::json(200, R"({"first_name":"Ana","last_name":"Rakoto"})"));
        m_app = AppWindow::pastIntroduction(m_server->url());
        // The stored visit has to be in the preferences before the load, so that the first count
        // request already depends on it. Without a value the preferences are left alone, which is
        // the never-visited case.
        if (lastVisit)
            m_app->providers().prefs()->setLastHistoryVisit(*lastVisit);
        m_app->load();
        // The login waits for the session restore to end, so that the two do not overlap.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }

    void openWithData(const QByteArray& history = journal(3), int newEntries = 0,
                      const std::optional<QString>& lastVisit = {}) {
        // These figures are the base of the expected values in the tests: the balance is 1000 -
        // 1500 = -500, and the categories add up to the same 1500, giving shares of 60%, 20% and
        // 20%.
        open(ScriptedReply::json(200, R"({"monthly":[],"income":1000,"expenses":1500})"),
             ScriptedReply::json(200, history),
             ScriptedReply::json(200, expenses({{"Alimentation", 900}, {"Eau", 300}, {"", 300}})),
             ScriptedReply::json(200, counted(newEntries)), lastVisit);
    }

    QString text(const QString& objectName) const { return shownText(*m_app, objectName); }

    // Gives null when no visible item has this name, which is how the tests check that something
    // is absent. Callers that dereference the result must first have waited for the item.
    QQuickItem* item(const QString& objectName) const { return m_app->visibleItem(objectName); }

    // The window point at `angle` degrees clockwise from three o'clock, `radius` from the ring's centre.
    QPoint onRing(double angle, double radius) const {
        // Scene y grows downwards, so a growing angle turns clockwise: 90 degrees with radius 50
        // is the point 50 below the centre. The result is rounded to whole pixels, so test points
        // should keep some distance from the edge of a slice.
        const QQuickItem* ring = item(QStringLiteral("expenseRing"));
        const double rad = angle * std::numbers::pi / 180.0;
        return ring
            ->mapToScene(QPointF(ring->width() / 2 + radius * std::cos(rad),
                                 ring->height() / 2 + radius * std::sin(rad)))
            .toPoint();
    }

    // Reads the highlight from the object behind the ring's slices property rather than from the
    // drawing. The value is the index of the highlighted slice, or -1 when there is none.
    int touchedIndex() const {
        return item(QStringLiteral("expenseRing"))
            ->property("slices")
            .value<QObject*>()
            ->property("touchedIndex")
            .toInt();
    }

    // Works only for fonts sized in pixels; QFont reports a pixelSize of -1 when the size was set
    // in points.
    int fontSize(const QString& objectName) const {
        return item(objectName)->property("font").value<QFont>().pixelSize();
    }

private slots:
    void init() {
        // The token store outlives the app object, so a token left there could start the next test
        // signed in. An empty failure text means the deletion succeeded.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        // The app goes first, while the server it is connected to still exists.
        m_app.reset();
        m_server.reset();
    }

    void everySectionShowsItsData() {
        openWithData(journal(5), 20);
        QCOMPARE(text("userName"), QStringLiteral("Ana Rakoto"));
        QCOMPARE(text("initials"), QStringLiteral("AR"));
        // The greeting depends on the time of day at which the suite runs, so any of the three is
        // accepted.
        QVERIFY(QStringList({"Bonjour,", "Bonne après-midi,", "Bonsoir,"}).contains(text("greeting")));

        // Waits for the summary reply. The income and expenses come from that same reply, so they
        // can be compared at once afterwards.
        QTRY_COMPARE(text("balance"), QStringLiteral("-500 Ar"));
        QCOMPARE(text("incomeFigureAmount"), grouped("1 000 Ar"));
        QCOMPARE(text("expensesFigureAmount"), grouped("1 500 Ar"));

        // Waiting for the last legend row means the three categories have arrived. The shares
        // follow from the total of 1500: 900 is 60% and 300 is 20%. The category with the empty
        // name must appear as "Autre".
        QTRY_VERIFY(item("legend_2"));
        const QStringList labels{"Alimentation", "Eau", "Autre"};
        const QStringList percents{"60%", "20%", "20%"};
        const QStringList values{"900 Ar", "300 Ar", "300 Ar"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(text(QStringLiteral("legendLabel_%1").arg(i)), labels[i]);
            QCOMPARE(text(QStringLiteral("legendPercent_%1").arg(i)), percents[i]);
            QCOMPARE(text(QStringLiteral("legendValue_%1").arg(i)), values[i]);
            QCOMPARE(text(QStringLiteral("sliceLabel_%1").arg(i)), percents[i]);
        }
        QVERIFY(!item("legend_3"));
        QVERIFY(!item("noExpenses"));

        // The five latest entries, asked for as such, in the journal's order, in local time (the suite
        // runs three hours east of UTC).
        QTRY_VERIFY(item("recentEntry_4"));
        QVERIFY(!item("recentEntry_5"));
        // The object names inside a row repeat from row to row, so the texts are searched for
        // within the first row rather than in the whole window. That row holds id 5, the newest,
        // and its 10:00 UTC reads 13:00 local time.
        QCOMPARE(
            item("recentEntry_0")->findChild<QQuickItem*>("historyItemText")->property("text").toString(),
            QStringLiteral("Entrée 5"));
        QCOMPARE(
            item("recentEntry_0")->findChild<QQuickItem*>("historyItemTime")->property("text").toString(),
            QStringLiteral("01/05/2024 13:00"));
        QCOMPARE(lastQuery(*m_server, "/history/").queryItemValue("limit", QUrl::FullyDecoded),
                 QStringLiteral("5"));
        // The server counted 20 new entries, but the badge stops at 9 and then shows "9+".
        QCOMPARE(text("badgeText"), QStringLiteral("9+"));
        QVERIFY(!m_server->receivedPaths().contains("/transactions/"));
    }

    // The ring shows the current local month, named in its title, and asks the server for exactly it.
    // A journal line too long for the row shows whole while the row has the keyboard focus, as it does
    // on hover.
    void aCutJournalLineShowsWholeWhileItsRowHasTheFocus() {
        const QString when = QStringLiteral("2024-05-01T10:00:00Z");
        const QJsonObject entry{
            {"id", 1},
            {"action_type", "CREATE_TRANSACTION"},
            {"description",
             QStringLiteral("Transaction « Réparation de la toiture du garage après la tempête de novembre "
                            "et remplacement des gouttières » ajoutée : 1 250 000 Ar")},
            {"timestamp", when},
            {"created_at", when}};
        openWithData(QJsonDocument(QJsonObject{{"items", QJsonArray{entry}}, {"next", QJsonValue::Null}})
                         .toJson(QJsonDocument::Compact));
        // At this width the long description cannot fit in its row. The test depends on that, and
        // checks the truncated property before going on.
        m_app->window()->resize(800, 600);
        QTRY_VERIFY(item(QStringLiteral("recentEntry_0")));
        QQuickItem* row = item(QStringLiteral("recentEntry_0"));
        QQuickItem* text = row->findChild<QQuickItem*>(QStringLiteral("historyItemText"));
        QTRY_VERIFY(text->property("truncated").toBool());
        // Searches the text's QObject children by class name, since a tooltip is a popup and not a
        // visual child item. The search is repeated at each call because the tooltip may not exist
        // until it is first needed; until then the result is null.
        const auto tip = [text] {
            const QList<QObject*> children = text->children();
            const auto found = std::find_if(children.cbegin(), children.cend(), [](const QObject* child) {
                return child->inherits("QQuickToolTip");
            });
            return found == children.cend() ? nullptr : *found;
        };
        QVERIFY(!tip() || !tip()->property("visible").toBool());

        // The Tab reason marks the focus as coming from the keyboard, the case in which the focus
        // ring is expected as well.
        row->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tip() && tip()->property("visible").toBool());
        QVERIFY(row->findChild<QQuickItem*>(QStringLiteral("focusRing"))->isVisible());
    }

    void theRingShowsTheCurrentMonth() {
        openWithData();
        QTRY_VERIFY(item("legend_0"));
        const QDate today = QDate::currentDate();
        const QString month = QLocale(QLocale::French).standaloneMonthName(today.month());
        QCOMPARE(text("expenseChartTitle"),
                 QStringLiteral("Dépenses par catégorie — %1 %2").arg(month).arg(today.year()));

        const QUrlQuery query = lastQuery(*m_server, "/analytics/categories");
        // The range runs from local midnight on the 1st to one millisecond before the next month
        // starts, both sent in UTC. At three hours east, May 2024 would be
        // 2024-04-30T21:00:00.000Z to 2024-05-31T20:59:59.999Z. Adding a month to the date, rather
        // than a number of days, keeps this right for months of different lengths.
        const QDateTime first(QDate(today.year(), today.month(), 1), QTime(0, 0));
        QCOMPARE(query.queryItemValue("from", QUrl::FullyDecoded), first.toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(query.queryItemValue("to", QUrl::FullyDecoded),
                 first.addMonths(1).addMSecs(-1).toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(query.queryItemValue("type", QUrl::FullyDecoded), QStringLiteral("sortie"));
        QCOMPARE(query.queryItemValue("tz", QUrl::FullyDecoded), QStringLiteral("Indian/Antananarivo"));
    }

    void whileLoadingTheFiguresAreZero() {
        // A held reply keeps its request pending until release is called, which freezes the
        // dashboard in its loading state for the checks below.
        ScriptedReply held = ScriptedReply::json(200, R"({"monthly":[],"income":5,"expenses":2})");
        held.held = true;
        ScriptedReply heldJournal = ScriptedReply::json(200, journal(2));
        heldJournal.held = true;
        ScriptedReply heldExpenses = ScriptedReply::json(200, expenses({{"Eau", 1}}));
        heldExpenses.held = true;
        ScriptedReply heldCount = ScriptedReply::json(200, counted(2));
        heldCount.held = true;
        open(held, heldJournal, heldExpenses, heldCount);
        QVERIFY(item("balanceLoading"));
        QVERIFY(!item("balance"));
        QCOMPARE(text("incomeFigureAmount"), QStringLiteral("0 Ar"));
        QCOMPARE(text("expensesFigureAmount"), QStringLiteral("0 Ar"));
        QVERIFY(!item("badge"));
        // The empty-state messages must stay hidden while loading: no answer yet is not the same
        // as an empty answer.
        QVERIFY(!item("noExpenses"));
        QVERIFY(!item("noRecentHistory"));

        // The four requests must have reached the server before the release, so that it covers
        // them together. The balance then becomes 5 - 2 = 3.
        QTRY_COMPARE(m_server->heldCount(), 4);
        m_server->release();
        QTRY_COMPARE(text("balance"), QStringLiteral("3 Ar"));
        QVERIFY(!item("balanceLoading"));
        QTRY_COMPARE(text("badgeText"), QStringLiteral("2"));
        QTRY_VERIFY(item("legend_0"));
    }

    void failuresShowErrAndErrors() {
        open(ScriptedReply::json(500, R"({"detail":"boom"})"),
             ScriptedReply::json(500, R"({"detail":"down"})"),
             ScriptedReply::json(500, R"({"detail":"down"})"),
             ScriptedReply::json(500, R"({"detail":"down"})"));
        // A failed summary replaces only the balance with "Err"; the two figures keep their zero.
        // The journal and the chart show their own error texts, while a failed count simply leaves
        // the badge out.
        QTRY_COMPARE(text("balance"), QStringLiteral("Err"));
        QCOMPARE(text("incomeFigureAmount"), QStringLiteral("0 Ar"));
        QCOMPARE(text("expensesFigureAmount"), QStringLiteral("0 Ar"));
        QTRY_VERIFY(text("historyError").startsWith(QStringLiteral("Erreur: ")));
        QTRY_VERIFY(text("chartError").startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!item("badge"));
        QVERIFY(!item("recentEntry_0"));
        QVERIFY(!item("legend_0"));
    }

    void emptyDataSaysSo() {
        // This summary has no income or expenses fields at all, and the missing values must count
        // as zero.
        open(ScriptedReply::json(200, R"({"monthly":[]})"), ScriptedReply::json(200, journal(0)),
             ScriptedReply::json(200, "[]"), ScriptedReply::json(200, counted(0)));
        QTRY_COMPARE(text("balance"), QStringLiteral("0 Ar"));
        QTRY_VERIFY(item("noExpenses"));
        QCOMPARE(text("noExpenses"), QStringLiteral("Aucune dépense"));
        QTRY_VERIFY(item("noRecentHistory"));
        QCOMPARE(text("noRecentHistory"), QStringLiteral("Aucun mouvement récent"));
        QVERIFY(!item("badge"));
    }

    // The bell shows the server's count of the entries written since the stored visit, sent as an
    // instant; a stored visit that is not a date asks for nothing and shows no badge.
    void theBellCountsFromTheLastVisit_data() {
        QTest::addColumn<std::optional<QString>>("lastVisit");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("badge");

        // The visit is stored as local time without an offset, so 12:00 becomes 09:00 UTC in the
        // request. An empty since means the parameter is absent, and an empty badge means that no
        // badge is shown.
        const std::optional<QString> visit = QStringLiteral("2024-05-01T12:00:00.000");
        QTest::newRow("none newer") << visit << 0 << "2024-05-01T09:00:00.000Z"
                                    << "";
        QTest::newRow("nine") << visit << 9 << "2024-05-01T09:00:00.000Z"
                              << "9";
        QTest::newRow("ten") << visit << 10 << "2024-05-01T09:00:00.000Z"
                             << "9+";
        QTest::newRow("never visited: every entry") << std::optional<QString>() << 3 << QString() << "3";
        QTest::newRow("visit not a date") << std::optional<QString>("demain") << 3 << QString() << "";
    }

    void theBellCountsFromTheLastVisit() {
        QFETCH(std::optional<QString>, lastVisit);
        QFETCH(int, count);
        QFETCH(QString, since);
        QFETCH(QString, badge);
        openWithData(journal(3), count, lastVisit);
        QTRY_VERIFY(item("recentEntry_2"));
        // An empty optional differs from any string, so the never-visited row counts as asked: the
        // request is sent, just without a since value.
        const bool asked = lastVisit != QStringLiteral("demain");
        QTRY_COMPARE(m_server->receivedPaths().contains("/history/count"), asked);
        if (asked)
            QCOMPARE(lastQuery(*m_server, "/history/count").queryItemValue("since", QUrl::FullyDecoded),
                     since);
        QTRY_COMPARE(bool(item("badge")), !badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(text("badgeText"), badge);
    }

    void openingTheJournalStoresTheVisit_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("bell") << "bellButton";
        QTest::newRow("see all") << "seeAllButton";
    }

    void openingTheJournalStoresTheVisit() {
        QFETCH(QString, control);
        // The entries are dated five seconds back, so they are older than the visit that opening
        // the journal is about to store.
        openWithData(journal(4, QDateTime::currentDateTimeUtc().addSecs(-5).toString(Qt::ISODateWithMs)), 4);
        QTRY_COMPARE(text("badgeText"), QStringLiteral("4"));
        // The journal screen's first page, then the count from the new visit.
        m_server->enqueueFor(
            "/history/",
            ScriptedReply::json(
                200, journal(4, QDateTime::currentDateTimeUtc().addSecs(-5).toString(Qt::ISODateWithMs))));
        // Set before the click, so that the count sent on returning to the dashboard finds 0
        // instead of the 4 used so far.
        m_server->route("GET", "/history/count", ScriptedReply::json(200, counted(0)));
        const QDateTime before = QDateTime::currentDateTime();

        QVERIFY(click(*m_app, control));
        QTRY_VERIFY(item("historyScreen"));
        QCOMPARE(m_app->router().location(), QStringLiteral("/history"));
        const std::optional<QString> visit = m_app->providers().prefs()->state().lastHistoryVisit;
        QVERIFY(visit);
        // Accepts three or six fractional digits and no zone suffix. The first 23 characters, as
        // in 2024-05-01T12:00:00.000, are the part down to the milliseconds, which is what gets
        // parsed below as local time.
        QVERIFY2(
            QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)").match(*visit).hasMatch(),
            qPrintable(*visit));
        const QDateTime stored = QDateTime::fromString(visit->left(23), Qt::ISODateWithMs);
        QVERIFY(stored >= before.addMSecs(-1) && stored <= QDateTime::currentDateTime());

        QVERIFY(click(*m_app, QStringLiteral("backButton")));
        QTRY_VERIFY(item("dashboardScreen"));
        // The first count request carried no since, as no visit was stored then. Retrying until
        // the latest query holds the new visit in UTC therefore proves that the dashboard asked
        // again after the return.
        QTRY_COMPARE(lastQuery(*m_server, "/history/count").queryItemValue("since", QUrl::FullyDecoded),
                     IsoDateTime::parse(*visit).dateTime.toUTC().toString(Qt::ISODateWithMs));
        QTRY_VERIFY(!item("badge"));
    }

    void hoveringASliceEnlargesIt() {
        openWithData();
        QTRY_VERIFY(item("sliceLabel_0"));
        // The pointer positions are computed from the ring's geometry, so the layout has to be
        // settled first.
        QQuickTest::qWaitForPolish(m_app->window());
        QCOMPARE(fontSize("sliceLabel_0"), 12);

        // Alimentation covers 0° to 216°, Eau 216° to 288°.
        QTest::mouseMove(m_app->window(), onRing(100, 50));
        QTRY_COMPARE(touchedIndex(), 0);
        QCOMPARE(fontSize("sliceLabel_0"), 16);
        QCOMPARE(item("legendLabel_0")->property("font").value<QFont>().weight(), int(QFont::Bold));

        // A highlighted slice reaches 80 from the centre; the others stop at 70.
        QTest::mouseMove(m_app->window(), onRing(100, 76));
        QTRY_COMPARE(touchedIndex(), 0);
        // The same distance of 76 misses here, because the slice at 250 degrees is not highlighted
        // and ends at 70. The order matters: the step before hit at 76 only because its slice was
        // already enlarged.
        QTest::mouseMove(m_app->window(), onRing(250, 76));
        QTRY_COMPARE(touchedIndex(), -1);
        QTest::mouseMove(m_app->window(), onRing(250, 50));
        QTRY_COMPARE(touchedIndex(), 1);
        // At 10 from the centre the pointer is in the hole of the ring, so the highlight goes
        // although the angle is unchanged.
        QTest::mouseMove(m_app->window(), onRing(250, 10));
        QTRY_COMPARE(touchedIndex(), -1);
        QTest::mouseMove(m_app->window(), onRing(250, 50));
        QTRY_COMPARE(touchedIndex(), 1);

        // Leaving the ring altogether must also clear the highlight and bring the label back to
        // its normal size, so the slice was highlighted again just before.
        const QQuickItem* title = item("dashboardHeader");
        QTest::mouseMove(m_app->window(), title->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(touchedIndex(), -1);
        QCOMPARE(fontSize("sliceLabel_1"), 12);
    }

    void theKeyboardMovesTheHighlight() {
        openWithData();
        QTRY_VERIFY(item("slice_2"));
        QQuickItem* ring = item("expenseRing");
        ring->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(ring->hasActiveFocus());

        // Each step builds on the one before, starting with no highlight. Right goes from none to
        // 0 and wraps from 2 to 0; Left wraps from 0 to 2, and from none it starts at the last
        // slice. The list ends on slice 2, which the font checks after the loop rely on.
        const QList<std::pair<Qt::Key, int>> steps{
            {Qt::Key_Right, 0}, {Qt::Key_Right, 1},   {Qt::Key_Right, 2}, {Qt::Key_Right, 0},
            {Qt::Key_Left, 2},  {Qt::Key_Escape, -1}, {Qt::Key_Left, 2}};
        for (const auto& [key, index] : steps) {
            QTest::keyClick(m_app->window(), key);
            QCOMPARE(touchedIndex(), index);
        }
        QCOMPARE(fontSize("sliceLabel_2"), 16);
        QCOMPARE(item("legendLabel_2")->property("font").value<QFont>().weight(), int(QFont::Bold));

        // Slices are drawn shapes, so a screen reader depends on this name, which joins the label,
        // the share and the amount shown in the legend.
        QAccessibleInterface* slice = QAccessible::queryAccessibleInterface(item("slice_0"));
        QVERIFY(slice);
        QCOMPARE(slice->text(QAccessible::Name), QStringLiteral("Alimentation : 60%, 900 Ar"));
        QCOMPARE(QAccessible::queryAccessibleInterface(item("slice_2"))->text(QAccessible::Name),
                 QStringLiteral("Autre : 20%, 300 Ar"));
    }
};

// Supplies the main function that runs the private slots as tests. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
