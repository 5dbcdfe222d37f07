#include "api_client.h"
#include "app_window.h"
#include "features/analytics/analytics_texts.h"
#include "features/analytics/analytics_view_model.h"
#include "features/common/ledger_period.h"
#include "format/currency_formatter.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
const QString email = QStringLiteral("ana@example.org");
const QString password = QStringLiteral("correct horse battery");

// What one month of the seeded year holds.
struct SeededMonth {
    double income = 0.0;
    double expenses = 0.0;
    double unforeseen = 0.0;
};
} // namespace

// A user with a year of transactions (more than one page of them, some unforeseen), one record
// twenty months ago, and budgets, on the analytics screen against the real reference server; then ten
// thousand records. Screenshots of the screen for a person to look at.
class TestAnalyticsJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<AppWindow> m_app;
    // Oldest month first; the last one is the current month.
    QList<SeededMonth> m_months;

    QDate monthStart(int monthsAgo) const {
        const QDate today = QDate::currentDate();
        return QDate(today.year(), today.month(), 1).addMonths(-monthsAgo);
    }

    bool post(const QString& designation, double amount, const QDate& day, const QString& type,
              bool imprevu = false) {
        // At midnight past one minute, so that no day of the current month lies in the future.
        const QString date = clientDate(QDateTime(day, QTime(0, 1)));
        return m_api
                   ->post(QStringLiteral("/transactions/"),
                          transactionBody(designation, amount, date, type, imprevu))
                   .status == 201;
    }

    // Twelve months of a salary, groceries and rent, a repair every third month, and one record twenty
    // months ago: 41 records, more than two pages.
    bool seedYear() {
        for (int ago = 11; ago >= 0; --ago) {
            SeededMonth month;
            const QDate day = monthStart(ago);
            month.income = 150000;
            month.expenses = 20000 + 1000 * ago + 50000;
            if (!post(QStringLiteral("Salaire"), month.income, day, QStringLiteral("entree")) ||
                !post(QStringLiteral("Alimentation"), 20000 + 1000 * ago, day, QStringLiteral("sortie")) ||
                !post(QStringLiteral("Loyer"), 50000, day, QStringLiteral("sortie")))
                return false;
            if (ago % 3 == 0) {
                month.unforeseen = 15000;
                month.expenses += month.unforeseen;
                if (!post(QStringLiteral("Panne"), month.unforeseen, day, QStringLiteral("sortie"), true))
                    return false;
            }
            m_months.append(month);
        }
        return post(QStringLiteral("Alimentation"), oldExpense, monthStart(20), QStringLiteral("sortie"));
    }

    static constexpr double oldExpense = 999999;

    // The seeded month `monthsAgo` months before this one; an empty month before the year.
    SeededMonth seeded(int monthsAgo) const {
        if (monthsAgo < m_months.size())
            return m_months.at(m_months.size() - 1 - monthsAgo);
        return {0.0, monthsAgo == 20 ? oldExpense : 0.0, 0.0};
    }

    // Picks a period by its position in the choices and waits for its figures.
    bool choosePeriod(TxPeriod period) {
        const QString scope = periodLabel(period) + QStringLiteral(" : ");
        view()->setPeriod(int(period));
        return QTest::qWaitFor([&] { return view()->ready() && view()->totals()->scope().startsWith(scope); },
                               15000);
    }

    // The trend's pairs checked against the seeded months, oldest first, `count` months ending
    // `lastMonthsAgo` months before this one: labels, and the tooltips that carry each amount.
    void compareTrend(int count, int lastMonthsAgo) {
        const QList<BarPair>& pairs = view()->trend()->pairs();
        QCOMPARE(pairs.size(), count);
        for (int i = 0; i < count; ++i) {
            const int ago = lastMonthsAgo + count - 1 - i;
            const QDate start = monthStart(ago);
            const SeededMonth month = seeded(ago);
            QCOMPARE(pairs[i].label, AnalyticsTexts::shortMonth(start));
            QCOMPARE(pairs[i].first.tip, AnalyticsTexts::month(start) + QStringLiteral("\nRevenus : ") +
                                             CurrencyFormatter::format("Ar", month.income));
            QCOMPARE(pairs[i].second.tip, AnalyticsTexts::month(start) + QStringLiteral("\nDépenses : ") +
                                              CurrencyFormatter::format("Ar", month.expenses));
        }
    }

    AnalyticsViewModel* view() const {
        return qobject_cast<AnalyticsViewModel*>(m_app->object(QStringLiteral("analyticsView")));
    }

    // Opens the analytics section and waits until what it shows has arrived.
    bool openAnalytics() {
        m_app->router().go(QStringLiteral("/analytics"));
        QueryRegistry* queries = m_app->providers().queries();
        return QTest::qWaitFor(
                   [&] { return view() && view()->ready() && !queries->analyticsProvider()->loading(); },
                   15000) &&
               m_app->visibleItem(QStringLiteral("trendChart"));
    }

    // The screen from its top, then scrolled to its end, in the light and the dark appearance.
    void screenshotScreen(const QString& name) {
        QTest::mouseMove(m_app->window(), QPoint(4, 4));
        QQuickItem* scroll = m_app->visibleItem(QStringLiteral("analyticsScroll"));
        QQuickItem* flickable = scroll->property("contentItem").value<QQuickItem*>();
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            const QString appearance =
                mode == ThemeMode::Light ? QStringLiteral("light") : QStringLiteral("dark");
            flickable->setProperty("contentY", 0);
            m_app->screenshot(QStringLiteral("%1-top-%2").arg(name, appearance));
            flickable->setProperty("contentY",
                                   flickable->property("contentHeight").toReal() - flickable->height());
            m_app->screenshot(QStringLiteral("%1-end-%2").arg(name, appearance));
        }
        flickable->setProperty("contentY", 0);
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_api = std::make_unique<ApiClient>(m_server.baseUrl());
        QVERIFY(m_api->signUp(email, password));
        QVERIFY(seedYear());

        const QString signIn = openSignedIn(m_app, m_server, email, password);
        QVERIFY2(signIn.isEmpty(), qPrintable(signIn));
    }

    // Behind the validating proxy, the test's requests and replies must match the OpenAPI document.
    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_server.stop();
        // The next suite starts signed out.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
    }

    // "Cette année" runs from January to this month, income and expenses apart; the totals and the
    // unforeseen share are those of the same months.
    void theYearShowsIncomeAndExpensesMonthByMonth() {
        QVERIFY(openAnalytics());
        QCOMPARE(view()->period(), int(TxPeriod::ThisYear));
        const int month = QDate::currentDate().month();
        compareTrend(month, 0);
        double income = 0.0;
        double expenses = 0.0;
        double unforeseen = 0.0;
        for (int ago = 0; ago < month; ++ago) {
            income += seeded(ago).income;
            expenses += seeded(ago).expenses;
            unforeseen += seeded(ago).unforeseen;
        }
        QCOMPARE(shownText(*m_app, QStringLiteral("incomeTotal")), CurrencyFormatter::format("Ar", income));
        QCOMPARE(shownText(*m_app, QStringLiteral("expensesTotal")),
                 CurrencyFormatter::format("Ar", expenses));
        QCOMPARE(shownText(*m_app, QStringLiteral("unforeseenTotal")),
                 QStringLiteral("Imprévus : %1 des dépenses, %2")
                     .arg(QString::number(std::floor(unforeseen / expenses * 100 + 0.5)) + u'%',
                          CurrencyFormatter::format("Ar", unforeseen)));
        QVERIFY(shownText(*m_app, QStringLiteral("totalsScope"))
                    .startsWith(QStringLiteral("Cette année : du 1 janv. ")));
    }

    // "Mois dernier" is the previous month alone; "Tous" starts with the month of the oldest record
    // and keeps the months without any.
    void lastMonthAndEverything() {
        QVERIFY(openAnalytics());
        QVERIFY(choosePeriod(TxPeriod::LastMonth));
        compareTrend(1, 1);
        QCOMPARE(view()->totals()->expensesText(), CurrencyFormatter::format("Ar", seeded(1).expenses));

        QVERIFY(choosePeriod(TxPeriod::All));
        compareTrend(21, 0);
        double expenses = 0.0;
        for (int ago = 0; ago <= 20; ++ago)
            expenses += seeded(ago).expenses;
        QCOMPARE(view()->totals()->expensesText(), CurrencyFormatter::format("Ar", expenses));
        QCOMPARE(view()->unforeseen()->bars().size(), 21);
        QVERIFY(!view()->unforeseen()->bars().at(1).shown);
        screenshotScreen(QStringLiteral("analytics-all"));

        // A category narrows "Tous" to the months from its own oldest record.
        view()->chooseCategory(int(view()->categoryChoices().indexOf(QStringLiteral("Panne"))));
        QTRY_COMPARE_WITH_TIMEOUT(view()->totals()->scope(),
                                  QStringLiteral("Tous : toutes les dates, catégorie Panne"), 15000);
        QTRY_VERIFY(view()->ready());
        QCOMPARE(view()->trend()->pairs().size(), 10);
        QCOMPARE(view()->trend()->pairs().first().label, AnalyticsTexts::shortMonth(monthStart(9)));
        view()->chooseCategory(0);
        QVERIFY(choosePeriod(TxPeriod::ThisYear));
    }

    void withoutBudgetsTheCardSaysSo() {
        QVERIFY(openAnalytics());
        QVERIFY(m_app->visibleItem(QStringLiteral("noBudget")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("budgetChart")));
        QQuickItem* card = m_app->visibleItem(QStringLiteral("budgetCard"));
        QVERIFY(hover(*m_app, QStringLiteral("noBudget")));
        QQuickTest::qWaitForPolish(m_app->window());
        const QRect area = card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toAlignedRect();
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(
                QStringLiteral("analytics-empty-budget-%1").arg(mode == ThemeMode::Light ? "light" : "dark"),
                area.adjusted(-16, -16, 16, 16));
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

    void budgetsAgainstWhatWasSpent() {
        // A food budget smaller than this month's groceries, rent exactly as planned, and water with
        // nothing spent yet.
        QCOMPARE(m_api->post(QStringLiteral("/budgets/"), budgetBody("Alimentation", 15000, "Mois")).status,
                 201);
        QCOMPARE(m_api->post(QStringLiteral("/budgets/"), budgetBody("Loyer", 50000, "Mois")).status, 201);
        QCOMPARE(m_api->post(QStringLiteral("/budgets/"), budgetBody("Eau", 8000, "Mois")).status, 201);
        m_app->providers().queries()->analyticsProvider()->invalidate();
        QVERIFY(openAnalytics());
        QVERIFY(m_app->visibleItem(QStringLiteral("budgetChart")));
        // Against this month's spending: groceries over, rent as planned, nothing on water.
        QVERIFY(choosePeriod(TxPeriod::ThisMonth));
        QTRY_COMPARE(view()->budgets()->pairs().size(), 3);

        const QList<BarPair>& groups = view()->budgets()->pairs();
        QStringList labels;
        for (const BarPair& group : groups)
            labels << group.label;
        QCOMPARE(labels, (QStringList{"Alimentation", "Loyer", "Eau"}));
        const QColor primary = m_app->providers().theme()->current().primary;
        const auto actualColour = [&](int group) {
            return m_app->visibleItem(QStringLiteral("actualBar_%1").arg(group))
                ->property("color")
                .value<QColor>();
        };
        QCOMPARE(actualColour(0), QColor::fromRgba(0xFFEF4444));
        QCOMPARE(actualColour(1), primary);
        QCOMPARE(actualColour(2), primary);
        QCOMPARE(groups[0].second.tip,
                 QStringLiteral("Alimentation\nRéel : ") + CurrencyFormatter::format("Ar", 20000));

        // Over the year, the rent spent is that of every month so far.
        QVERIFY(choosePeriod(TxPeriod::ThisYear));
        QCOMPARE(view()->budgets()->pairs().at(1).second.tip,
                 QStringLiteral("Loyer\nRéel : ") +
                     CurrencyFormatter::format("Ar", 50000.0 * QDate::currentDate().month()));

        screenshotScreen(QStringLiteral("analytics"));

        QVERIFY(hover(*m_app, QStringLiteral("expenseBar_%1").arg(QDate::currentDate().month() - 1)));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("trendTip")));
        QQuickItem* chart = m_app->visibleItem(QStringLiteral("trendCard"));
        const QRect area =
            chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height())).toAlignedRect();
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(
                QStringLiteral("analytics-trend-tooltip-%1").arg(mode == ThemeMode::Light ? "light" : "dark"),
                area.adjusted(-16, -40, 16, 16));
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

    // With ten thousand more records (most of them older than a page, some unforeseen) the totals,
    // every month of the trend and the unforeseen share are the sums of all of them.
    void theFiguresStayRightWithTenThousandRecords() {
        QList<QNetworkReply*> pending;
        const auto settle = [&] {
            for (QNetworkReply* reply : std::exchange(pending, {}))
                QCOMPARE(ApiClient::finish(reply).status, 201);
        };
        for (int i = 0; i < 10000; ++i) {
            const int ago = i % 12;
            const bool income = i % 10 == 0;
            const bool imprevu = !income && i % 7 == 0;
            const double amount = 100 + i % 900;
            const QDateTime when(monthStart(ago).addDays(i % 27), QTime(0, 1));
            const QByteArray body =
                QJsonDocument(transactionBody(QStringLiteral("Poste %1").arg(i % 6), amount, clientDate(when),
                                              income ? QStringLiteral("entree") : QStringLiteral("sortie"),
                                              imprevu))
                    .toJson(QJsonDocument::Compact);
            pending.append(m_api->start("POST", "/transactions/", body, "application/json"));
            SeededMonth& month = m_months[m_months.size() - 1 - ago];
            (income ? month.income : month.expenses) += amount;
            if (imprevu)
                month.unforeseen += amount;
            if (pending.size() == 16)
                settle();
        }
        settle();

        m_app->providers().queries()->transactionSaved();
        QVERIFY(openAnalytics());
        QVERIFY(choosePeriod(TxPeriod::Last3Months));
        QTRY_COMPARE_WITH_TIMEOUT(view()->trend()->pairs().size(), 3, 15000);
        compareTrend(3, 0);
        double income = 0.0;
        double expenses = 0.0;
        double unforeseen = 0.0;
        for (int ago = 0; ago < 3; ++ago) {
            income += seeded(ago).income;
            expenses += seeded(ago).expenses;
            unforeseen += seeded(ago).unforeseen;
        }
        QCOMPARE(view()->totals()->incomeText(), CurrencyFormatter::format("Ar", income));
        QCOMPARE(view()->totals()->expensesText(), CurrencyFormatter::format("Ar", expenses));
        QCOMPARE(view()->unforeseenText(),
                 QStringLiteral("Imprévus : %1 des dépenses, %2")
                     .arg(QString::number(std::floor(unforeseen / expenses * 100 + 0.5)) + u'%',
                          CurrencyFormatter::format("Ar", unforeseen)));

        QVERIFY(choosePeriod(TxPeriod::All));
        compareTrend(21, 0);
        screenshotScreen(QStringLiteral("analytics-10000"));
    }
};

QTEST_MAIN(TestAnalyticsJourney)
#include "tst_analytics_journey.moc"
