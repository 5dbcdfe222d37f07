#include "app_window.h"
#include "features/analytics/analytics_view_model.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// 15 March 2026: "Cette année" runs from April 2025 to March 2026.
const QDate today(2026, 3, 15);

const QByteArray summary = R"({"monthly":[3,6,4,8,5,7,9,4,6,5,7,8],"income":12500,"expenses":9200,)"
                           R"("budget_vs_actual":{"Alimentation":{"planned":30000,"actual":32000},)"
                           R"("Eau":{"planned":8000,"actual":5000.5}}})";

// January: 1 000 of shopping; February: 2 000 of rent and a 500 repair; March: 12 500 of income, 4 000
// of rent of which 1 000 unforeseen; and one record next month, counted nowhere.
const QByteArray transactions =
    R"([{"id":1,"designation":"Courses","date":"2026-01-10T10:00:00","amount":1000,"transaction_type":"sortie"},)"
    R"({"id":2,"designation":"Loyer","date":"2026-02-01T10:00:00","amount":2000,"transaction_type":"sortie"},)"
    R"({"id":3,"designation":"Garage","date":"2026-02-20T10:00:00","amount":500,"transaction_type":"sortie",)"
    R"("isImprevu":true},)"
    R"({"id":4,"designation":"Salaire","date":"2026-03-01T08:00:00","amount":12500,"transaction_type":"entree"},)"
    R"({"id":5,"designation":"Loyer","date":"2026-03-02T10:00:00","amount":3000,"transaction_type":"sortie"},)"
    R"({"id":6,"designation":"Loyer","date":"2026-03-03T10:00:00","amount":1000,"transaction_type":"sortie",)"
    R"("isImprevu":true},)"
    R"({"id":7,"designation":"Courses","date":"2026-04-02T10:00:00","amount":99999,"transaction_type":"sortie"}])";

const QString nnbsp = QStringLiteral("\u202F");

// The item with this objectName inside `item`, on the visual tree: views make their delegates
// children of an item without making them its QObject children.
QQuickItem* inside(QQuickItem* item, const QString& objectName) {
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
    std::unique_ptr<AppWindow> m_app;

    void serve(const QByteArray& summaryBody, const QByteArray& transactionsBody, bool holdSummary = false) {
        ScriptedReply summaryReply = ScriptedReply::json(200, summaryBody);
        summaryReply.held = holdSummary;
        m_server->route("GET", "/analytics/summary", summaryReply);
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, transactionsBody));
    }

    // Signs in and opens "/analytics", with today's date fixed.
    void open() {
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok","token_type":"bearer"})"));
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        m_app->router().go(QStringLiteral("/analytics"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("analyticsScreen")));
        view()->setClock([] { return today; });
    }

    // Both the summary and the transactions have arrived, or failed.
    bool loaded() const {
        QueryRegistry* queries = m_app->providers().queries();
        return QTest::qWaitFor([&] {
            return !queries->analyticsProvider()->loading() && !queries->transactionsAllProvider()->loading();
        });
    }

    AnalyticsViewModel* view() const {
        return qobject_cast<AnalyticsViewModel*>(m_app->object(QStringLiteral("analyticsView")));
    }

    bool shown(const char* objectName) const { return m_app->visibleItem(QString::fromLatin1(objectName)); }

    QString text(const char* objectName) const { return shownText(*m_app, QString::fromLatin1(objectName)); }

    // The drawn heights of the trend's bars, oldest first.
    QList<double> trendHeights() const {
        QList<double> heights;
        for (int i = 0;; ++i) {
            QQuickItem* column = m_app->visibleItem(QStringLiteral("trendBar_%1").arg(i));
            if (!column)
                return heights;
            heights.append(inside(column, QStringLiteral("bar"))->height());
        }
    }

    // The percentages over the unforeseen bars, oldest first; empty for a month without a bar.
    QStringList unforeseenPercents() const {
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
        return m_app->visibleItem(QString::fromLatin1(selector))->property("displayText").toString();
    }

    // Picks entry `index` of the dropdown with this objectName, by mouse.
    bool choose(const QString& selector, int index) {
        if (!click(*m_app, selector))
            return false;
        const QString entry = selector + QStringLiteral("_%1").arg(index);
        return QTest::qWaitFor([&] { return m_app->visibleItem(entry) != nullptr; }) &&
               click(*m_app, entry) && QTest::qWaitFor([&] { return !m_app->visibleItem(entry); });
    }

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
    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        m_app.reset();
        m_server.reset();
        // The next suite starts signed out.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
    }

    void progressUntilTheSummaryArrivesThenTheContent() {
        serve(summary, transactions, true);
        open();
        QTRY_VERIFY(m_server->heldCount() >= 1);
        QTRY_VERIFY(shown("analyticsLoading"));
        QVERIFY(!shown("periodSelector"));

        // The dashboard shown after the sign-in reads the same summary, so the held answers are the
        // dashboard's and possibly this screen's; from now on the summary is answered at once.
        serve(summary, transactions);
        QVERIFY(QTest::qWaitFor([this] {
            m_server->release();
            return shown("periodSelector");
        }));
        QVERIFY(!shown("analyticsLoading"));
        QCOMPARE(text("incomeTotal"), "12" + nnbsp + "500 Ar");
        QCOMPARE(text("expensesTotal"), "9" + nnbsp + "200 Ar");
        QCOMPARE(choice("periodSelector"), QStringLiteral("Cette année"));
        QCOMPARE(choice("categorySelector"), QStringLiteral("Toutes catégories"));
    }

    void aFailedSummaryShowsItsErrorAndNoSelectors() {
        m_server->route("GET", "/analytics/summary", ScriptedReply::json(404, R"({"detail":"Not Found"})"));
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, transactions));
        open();
        QTRY_VERIFY(shown("analyticsError"));
        QVERIFY2(text("analyticsError").startsWith(QStringLiteral("Erreur: ")),
                 qPrintable(text("analyticsError")));
        QVERIFY(!shown("periodSelector"));
        QVERIFY(!shown("categorySelector"));
        QVERIFY(!shown("trendCard"));
        QVERIFY(!shown("analyticsLoading"));
    }

    void periodAndCategoryChangeTheTrendAndTheShareButNotTheTotals() {
        serve(summary, transactions);
        open();
        QVERIFY(loaded());
        QCOMPARE(trendHeights().size(), 12);
        // March moves 16 500, February 2 500, January 1 000; next month is counted nowhere. The
        // scale's gridlines stand at 6 000, 12 000 and 18 000, the top of the bars' span.
        QCOMPARE(trendHeights().mid(9), (QList<double>{1000.0 / 18000 * 140 + 4, 2500.0 / 18000 * 140 + 4,
                                                       16500.0 / 18000 * 140 + 4}));
        QCOMPARE(inside(m_app->visibleItem(QStringLiteral("trendChart")), QStringLiteral("gridLabel_2"))
                     ->property("text")
                     .toString(),
                 "18" + nnbsp + "000 Ar");
        QCOMPARE(trendHeights().first(), 4.0);
        QCOMPARE(text("unforeseenTotal"), "Imprévus : 20% des dépenses, 1" + nnbsp + "500 Ar");
        const QStringList lastThree{"0%", "20%", "25%"};
        QCOMPARE(unforeseenPercents(), QStringList(9, QString()) + lastThree);

        QVERIFY(choose(QStringLiteral("periodSelector"), 1));
        QCOMPARE(choice("periodSelector"), QStringLiteral("Mois dernier"));
        QTRY_COMPARE(trendHeights(), QList<double>{2500.0 / 3000 * 140 + 4});
        QCOMPARE(view()->trendBars().first().toMap().value("name").toString(),
                 "février 2026 : 2" + nnbsp + "500 Ar");
        QCOMPARE(unforeseenPercents(), QStringList{"20%"});

        QVERIFY(choose(QStringLiteral("periodSelector"), 2));
        QTRY_COMPARE(trendHeights().size(), 3);
        QVERIFY(choose(QStringLiteral("categorySelector"), 2));
        QCOMPARE(choice("categorySelector"), QStringLiteral("Loyer"));
        QTRY_COMPARE(trendHeights(), (QList<double>{4, 2000.0 / 4500 * 140 + 4, 4000.0 / 4500 * 140 + 4}));
        QCOMPARE(text("unforeseenTotal"), "Imprévus : 17% des dépenses, 1" + nnbsp + "000 Ar");
        QCOMPARE(unforeseenPercents(), (QStringList{QString(), "0%", "25%"}));

        QVERIFY(choose(QStringLiteral("categorySelector"), 0));
        QTRY_COMPARE(trendHeights(), (QList<double>{1000.0 / 18000 * 140 + 4, 2500.0 / 18000 * 140 + 4,
                                                     16500.0 / 18000 * 140 + 4}));
        QCOMPARE(text("incomeTotal"), "12" + nnbsp + "500 Ar");
        QCOMPARE(text("expensesTotal"), "9" + nnbsp + "200 Ar");
    }

    void withoutTransactionsTheTrendDrawsTheSummaryWhateverThePeriod() {
        serve(summary, "[]");
        open();
        QVERIFY(loaded());
        QCOMPARE(trendHeights().size(), 12);
        QCOMPARE(trendHeights().at(6), 144.0);
        QCOMPARE(view()->categoryChoices(), QStringList{"Toutes catégories"});
        QVERIFY(choose(QStringLiteral("periodSelector"), 0));
        QCOMPARE(trendHeights().size(), 12);
        QCOMPARE(text("unforeseenTotal"), QStringLiteral("Imprévus : aucune dépense sur la période"));
    }

    void hoveringOrFocusingABarShowsItsTooltip() {
        serve(summary, transactions);
        open();
        QVERIFY(loaded());
        QCOMPARE(trendHeights().size(), 12);
        QVERIFY(!shown("trendTip"));

        QVERIFY(hover(*m_app, QStringLiteral("trendBar_11")));
        QTRY_VERIFY(shown("trendTip"));
        QCOMPARE(text("trendTip"), "mars 2026 : 16" + nnbsp + "500 Ar");
        QVERIFY(hover(*m_app, QStringLiteral("actualBar_0")));
        QTRY_VERIFY(shown("budgetTip"));
        QCOMPARE(text("budgetTip"), "Alimentation\nRéel : 32" + nnbsp + "000 Ar");
        QVERIFY(!shown("trendTip"));
        QVERIFY(hover(*m_app, QStringLiteral("actualBar_1")));
        QTRY_COMPARE(text("budgetTip"), "Eau\nRéel : 5" + nnbsp + "001 Ar");
        m_app->screenshot(QStringLiteral("analytics-budget-tooltip"));
        QTest::mouseMove(m_app->window(), QPoint(2, 2));
        QTRY_VERIFY(!shown("budgetTip"));

        // The keyboard reaches the chart as one control; Left and Right move between bars, and the
        // chart carries the name of the bar reached.
        QVERIFY(tabTo(QStringLiteral("trendChart")));
        QQuickItem* chart = m_app->window()->activeFocusItem();
        QTRY_VERIFY(shown("trendTip"));
        QCOMPARE(text("trendTip"), "avril 2025 : 0 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_End);
        QCOMPARE(text("trendTip"), "mars 2026 : 16" + nnbsp + "500 Ar");
        QCOMPARE(chart->property("currentName").toString(), "mars 2026 : 16" + nnbsp + "500 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Left);
        QCOMPARE(text("trendTip"), "février 2026 : 2" + nnbsp + "500 Ar");
        QTest::keyClick(m_app->window(), Qt::Key_Right);
        QTest::keyClick(m_app->window(), Qt::Key_Right);
        QCOMPARE(text("trendTip"), "mars 2026 : 16" + nnbsp + "500 Ar");

        QVERIFY(tabTo(QStringLiteral("budgetChart")));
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
        serve(summary, transactions);
        open();
        QVERIFY(loaded());
        QVERIFY(shown("budgetChart"));
        QVERIFY(!shown("noBudget"));
        QQuickItem* food = m_app->visibleItem(QStringLiteral("budgetGroup_0"));
        QQuickItem* water = m_app->visibleItem(QStringLiteral("budgetGroup_1"));
        // Full names, elided only when the room runs out.
        QCOMPARE(inside(food, QStringLiteral("groupLabel"))->property("text").toString(), "Alimentation");
        QVERIFY(!inside(food, QStringLiteral("groupLabel"))->property("truncated").toBool());
        QCOMPARE(inside(water, QStringLiteral("groupLabel"))->property("text").toString(), "Eau");
        // A legend and a scale: 32 000 at most, gridlines at 12 000, 24 000 and 36 000.
        QVERIFY(shown("legendEntry_0") && shown("legendEntry_1"));
        QQuickItem* chart = m_app->visibleItem(QStringLiteral("budgetChart"));
        QStringList gridLabels;
        for (int i = 0; i < 3; ++i)
            gridLabels << inside(chart, QStringLiteral("gridLabel_%1").arg(i))->property("text").toString();
        QCOMPARE(gridLabels, (QStringList{"12" + nnbsp + "000 Ar", "24" + nnbsp + "000 Ar", "36" + nnbsp + "000 Ar"}));
        const auto colour = [this](const char* bar) {
            return m_app->visibleItem(QString::fromLatin1(bar))->property("color").value<QColor>();
        };
        QCOMPARE(colour("actualBar_0"), QColor::fromRgba(0xFFEF4444));
        QCOMPARE(colour("actualBar_1"), m_app->providers().theme()->current().primary);
        QCOMPARE(colour("plannedBar_0"), QColor::fromRgba(0xFFE2E8F0));
        // The largest figure reaches the top of the bars' area.
        const QQuickItem* foodPlanned = m_app->visibleItem(QStringLiteral("plannedBar_0"));
        const QQuickItem* foodActual = m_app->visibleItem(QStringLiteral("actualBar_0"));
        QCOMPARE(foodPlanned->height() / foodActual->height(), 30000.0 / 32000.0);
        QCOMPARE(foodActual->height(), chart->property("plotHeight").toDouble() * 32000 / 36000);
        // Bars wide enough to see in a wide card.
        QVERIFY2(foodActual->width() >= 24, qPrintable(QString::number(foodActual->width())));

        // The trend and the planned-versus-actual chart in view, for the pictures.
        QQuickItem* flickable =
            m_app->visibleItem(QStringLiteral("analyticsScroll"))->property("contentItem").value<QQuickItem*>();
        QQuickItem* content = flickable->property("contentItem").value<QQuickItem*>();
        flickable->setProperty("contentY", std::max(0.0, chart->mapToItem(content, QPointF()).y() - 360));
        m_app->screenshot(QStringLiteral("analytics-charts-light"));
        m_app->providers().theme()->setMode(ThemeMode::Dark);
        QTRY_COMPARE(colour("plannedBar_0"), QColor::fromRgba(0xFF334155));
        m_app->screenshot(QStringLiteral("analytics-charts-dark"));
    }

    void withoutBudgetsTheCardSaysSo() {
        serve(R"({"monthly":[],"income":0,"expenses":0,"budget_vs_actual":{}})", "[]");
        open();
        QVERIFY(loaded());
        QVERIFY(shown("noBudget"));
        QCOMPARE(text("noBudget"), QStringLiteral("Aucun budget défini"));
        QVERIFY(!shown("budgetChart"));
        QCOMPARE(trendHeights(), QList<double>());
    }
};

QTEST_MAIN(TestAnalyticsScreen)
#include "tst_analytics_screen.moc"
