/*
 * Compares what the dashboard shows with totals the test keeps itself. m_api writes records as a
 * second client, tally() adds the same amounts to m_income, m_expenses and m_monthExpenses, and
 * revisitDashboard() makes the app fetch them before the comparison. The totals are never reset,
 * and the records stay on the server from one test function to the next, so the functions only
 * work in their declared order, starting with the empty dashboard.
 */
#include "api_client.h"
#include "app_window.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QJsonDocument>
#include <QLocale>
#include <QNetworkReply>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// Puts a narrow no-break space (U+202F) between digits: "125 000 Ar" changes inside the number
// only, because the pattern needs a digit on both sides of the space. A text already grouped that
// way passes through unchanged.
QString grouped(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("(\\d) (\\d)")), QStringLiteral("\\1\u202F\\2"));
}

// The whole amount a formatted text shows: "45 000 Ar" → 45000.
qint64 amountOf(const QString& text) {
    return text.left(text.indexOf(QStringLiteral(" Ar")))
        .remove(QRegularExpression(QStringLiteral("\\D")))
        .toLongLong();
}

// A day of the month `monthsAgo` months before this one, at noon local time.
QDateTime inMonth(int monthsAgo, int day) {
    // Only the year and month of this date are used; the day is cut to the length of the month, so
    // day 31 becomes 30 in April. Noon keeps the record clear of the day's boundaries.
    const QDate first = QDate::currentDate().addMonths(-monthsAgo);
    return QDateTime(QDate(first.year(), first.month(), std::min(day, first.daysInMonth())), QTime(12, 0));
}
} // namespace

// A user's dashboard and journal against the real reference server. The records are written through
// the server's API (another client of the same account), then the app shows them: the ring and its
// legend, the balance, the recent rows, the badge, and in the journal what an edit changed.
class TestDashboardJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<AppWindow> m_app;

    QString text(const QString& objectName) const { return shownText(*m_app, objectName); }

    // What the ring's legend adds up to.
    qint64 ringTotal() const {
        qint64 total = 0;
        // Stops at the first index without a visible legend row. Before the legend is shown the
        // sum is 0, so callers wait for a row or retry the comparison.
        for (int i = 0; m_app->visibleItem(QStringLiteral("legend_%1").arg(i)); ++i)
            total += amountOf(text(QStringLiteral("legendValue_%1").arg(i)));
        return total;
    }

    // The expenses of this month already recorded, and everything recorded, as the test wrote them.
    qint64 m_monthExpenses = 0;
    qint64 m_income = 0;
    qint64 m_expenses = 0;

    // A status other than 201 leaves the function before tally(), so the totals count only records
    // the server accepted.
    void record(const QString& category, qint64 amount, const QDateTime& when,
                const QString& kind = "sortie") {
        QCOMPARE(
            m_api->post("/transactions/", transactionBody(category, double(amount), clientDate(when), kind))
                .status,
            201);
        tally(amount, when, kind);
    }

    void tally(qint64 amount, const QDateTime& when, const QString& kind) {
        // The year is compared as well, so the same month of another year does not count as this
        // one.
        const bool thisMonth = when.date().month() == QDate::currentDate().month() &&
                               when.date().year() == QDate::currentDate().year();
        (kind == "sortie" ? m_expenses : m_income) += amount;
        // Income never enters this total, as the ring it is compared with shows expenses alone.
        if (kind == "sortie" && thisMonth)
            m_monthExpenses += amount;
    }

    // Leaves the dashboard and comes back, so that it reads the backend afresh.
    void revisitDashboard() {
        // Section 1 is the budgets screen and section 0 the dashboard.
        m_app->router().goToSection(1);
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetsListScreen")));
        // Gone for good, so that nothing watches what it showed and the next dashboard fetches anew.
        QTRY_VERIFY(!m_app->object(QStringLiteral("dashboardScreen")));
        m_app->router().goToSection(0);
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }

    void screenshotBoth(const QString& name) {
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(name + (mode == ThemeMode::Light ? "-light" : "-dark"));
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_api = std::make_unique<ApiClient>(m_server.baseUrl());
        QVERIFY(m_api->signUp(QStringLiteral("rova@example.org"), QStringLiteral("correct horse")));

        // Opens the window and signs in, leaving the app in m_app; the returned text is empty on
        // success and otherwise says what failed.
        const QString signIn = openSignedIn(m_app, m_server, QStringLiteral("rova@example.org"),
                                            QStringLiteral("correct horse"));
        QVERIFY2(signIn.isEmpty(), qPrintable(signIn));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("dashboardScreen")), 15000);
    }

    // Behind the validating proxy, the test's requests and replies must match the OpenAPI document.
    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_server.stop();
    }

    void aNewUsersDashboardIsEmpty() {
        QTRY_COMPARE(text("userName"), QStringLiteral("Rova Rakoto"));
        QTRY_COMPARE(text("balance"), QStringLiteral("0 Ar"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("noExpenses")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("noRecentHistory")));
        // With nothing recorded the badge is absent, rather than showing a zero.
        QVERIFY(!m_app->visibleItem(QStringLiteral("badge")));
        screenshotBoth(QStringLiteral("dashboard-empty"));
    }

    void recordsShowOnTheDashboardAndTheirChangesInTheJournal() {
        const QDateTime now = QDateTime::currentDateTime();
        // The same text serves for creating Eau and for editing it, so that the amount is the only
        // thing the edit changes.
        const QString date = clientDate(now);
        record("Salaire", 200000, now, "entree");
        record("Alimentation", 45000, now);
        // Posted without record(), because the edit needs the new id and the 15000 must not enter
        // the totals. Only the final 20000 is tallied, after the edit.
        const qint64 water =
            m_api->post("/transactions/", transactionBody("Eau", 15000, date)).object()["id"].toInteger();
        record("Transport", 10000, now);
        QCOMPARE(
            m_api->put(QString("/transactions/%1").arg(water), transactionBody("Eau", 20000, date)).status,
            200);
        tally(20000, now, "sortie");

        revisitDashboard();
        // 200 000 − (45 000 + 20 000 + 10 000) = 125 000. Had the edit been counted as a further
        // expense, the balance would be 15 000 lower.
        QTRY_COMPARE(text("balance"), grouped("125 000 Ar"));
        QCOMPARE(text("incomeFigureAmount"), grouped("200 000 Ar"));
        QCOMPARE(text("expensesFigureAmount"), grouped("75 000 Ar"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("legend_2")));
        const QStringList legend{"Alimentation", "Eau", "Transport"};
        // Shares of 75 000: 45 000 is 60 %, 20 000 is 26.7 % shown as 27, and 10 000 is 13.3 %
        // shown as 13.
        const QStringList percents{"60%", "27%", "13%"};
        for (int i = 0; i < legend.size(); ++i) {
            QCOMPARE(text(QStringLiteral("legendLabel_%1").arg(i)), legend[i]);
            QCOMPARE(text(QStringLiteral("legendPercent_%1").arg(i)), percents[i]);
        }
        // Four creations and one edit make five entries, numbered 0 to 4; the badge below counts
        // the same five.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("recentEntry_4")));
        // Entry 0 is the latest action, the edit of Eau, although Transport was created after Eau.
        const QQuickItem* newest = m_app->visibleItem(QStringLiteral("recentEntry_0"));
        QVERIFY(
            newest->findChild<QQuickItem*>("historyItemText")->property("text").toString().contains("Eau"));
        QTRY_COMPARE(text("badgeText"), QStringLiteral("5"));
        screenshotBoth(QStringLiteral("dashboard-data"));

        QVERIFY(click(*m_app, QStringLiteral("bellButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalEntry_4")));
        const QQuickItem* edit = m_app->visibleItem(QStringLiteral("journalEntry_0"));
        // Searches inside this card only, so that a label of the same name in another card cannot
        // be picked up.
        const auto cardText = [&](const char* name) {
            return edit->findChild<QQuickItem*>(QLatin1String(name))->property("text").toString();
        };
        QCOMPARE(cardText("journalLabel"), QStringLiteral("Modif. Transaction"));
        QCOMPARE(text("journalEntry_0_change_0"), grouped("Montant : 15 000 Ar → 20 000 Ar"));
        // One changed field gives one line, so there must be no second.
        QVERIFY(!m_app->visibleItem(QStringLiteral("journalEntry_0_change_1")));
        screenshotBoth(QStringLiteral("journal"));

        QVERIFY(click(*m_app, QStringLiteral("backButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("recentEntry_4")));
        // Opening the journal has marked its entries as seen, so the badge is gone on return.
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("badge")));
    }

    // Thirty more records over three months, the newest of them in earlier months: the ring adds up
    // this month's expenses alone, all of them, whatever the latest records are.
    void theRingShowsThisMonthsExpenses() {
        const QStringList categories{"Alimentation", "Eau",   "Transport", "Loisirs",
                                     "Santé",        "Loyer", "Cadeaux"};
        // Ten expenses of this month, from 1000 to 10000, which together use all seven categories.
        for (int i = 0; i < 10; ++i)
            record(categories[i % categories.size()], 1000 * (i + 1), inMonth(0, 1 + i % 2));
        // Twenty records alternate between the previous month and the one before. Indexes 0, 5, 10
        // and 15 are income, the others expenses.
        for (int i = 0; i < 20; ++i)
            record(categories[i % categories.size()], 7000 + 100 * i, inMonth(1 + i % 2, 28),
                   i % 5 ? "sortie" : "entree");

        revisitDashboard();
        // This figure covers the expenses of all months, unlike the ring checked below.
        QTRY_COMPARE(text("expensesFigureAmount"),
                     grouped(QLocale(QLocale::French).toString(m_expenses) + " Ar"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("legend_4")));
        // The month has seven categories, and the fifth legend row gathers those without a row of
        // their own. The sum of the rows then shows that no expense was lost in the grouping.
        QCOMPARE(text("legendLabel_4"), QStringLiteral("Autres"));
        QCOMPARE(ringTotal(), m_monthExpenses);
        QVERIFY(text("expenseChartTitle").startsWith(QStringLiteral("Dépenses par catégorie — ")));
    }

    // With ten thousand records the balance card and the ring still show the sums of all of them.
    void theFiguresStayRightWithTenThousandRecords() {
        QList<QNetworkReply*> pending;
        // Takes the whole batch out of pending before waiting for its replies, so the list is
        // empty for the next one.
        const auto settle = [&] {
            for (QNetworkReply* reply : std::exchange(pending, {}))
                QCOMPARE(ApiClient::finish(reply).status, 201);
        };
        for (int i = 0; i < 10000; ++i) {
            // One record in ten is income. The dates spread over this month and the three before
            // it, on days 1 to 27, with amounts from 100 to 999.
            const QString kind = i % 10 == 0 ? "entree" : "sortie";
            const QDateTime when = inMonth(i % 4, 1 + i % 27);
            const qint64 amount = 100 + i % 900;
            const QByteArray body = QJsonDocument(transactionBody(QStringLiteral("Poste %1").arg(i % 6),
                                                                  double(amount), clientDate(when), kind))
                                        .toJson(QJsonDocument::Compact);
            pending.append(m_api->start("POST", "/transactions/", body, "application/json"));
            tally(amount, when, kind);
            // At most sixteen requests are under way at once.
            if (pending.size() == 16)
                settle();
        }
        // Collects an incomplete last batch. As 10000 is 625 × 16, nothing is left for it with the
        // present count.
        settle();

        revisitDashboard();
        QTRY_COMPARE_WITH_TIMEOUT(text("incomeFigureAmount"),
                                  grouped(QLocale(QLocale::French).toString(m_income) + " Ar"), 15000);
        QCOMPARE(text("expensesFigureAmount"),
                 grouped(QLocale(QLocale::French).toString(m_expenses) + " Ar"));
        // amountOf() gives no sign, so the balance is compared by its absolute value.
        QCOMPARE(amountOf(text("balance").remove(u'-')), std::abs(m_income - m_expenses));
        // Retried, as the ring may be filled later than the figures above.
        QTRY_COMPARE(ringTotal(), m_monthExpenses);
    }
};

QTEST_MAIN(TestDashboardJourney)
#include "tst_dashboard_journey.moc"
