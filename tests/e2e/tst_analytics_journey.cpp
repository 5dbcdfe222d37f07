#include "api_client.h"
#include "app_window.h"
#include "core/currency_formatter.h"
#include "features/analytics/analytics_view_model.h"
#include "features/analytics/chart_scale.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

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

// A user with a year of transactions (more than one page of them, some unforeseen) and budgets, on
// the analytics screen against the real reference server; screenshots of the screen for a person to
// look at.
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

    // Twelve months of a salary, groceries and rent, a repair every third month, and one record a
    // year ago that no bar counts: 41 records, more than two pages.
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
        return post(QStringLiteral("Alimentation"), 999999, monthStart(12), QStringLiteral("sortie"));
    }

    AnalyticsViewModel* view() const {
        return qobject_cast<AnalyticsViewModel*>(m_app->object(QStringLiteral("analyticsView")));
    }

    // Opens the analytics section and waits until what it shows has arrived.
    bool openAnalytics() {
        m_app->router().go(QStringLiteral("/analytics"));
        QueryRegistry* queries = m_app->providers().queries();
        return QTest::qWaitFor(
                   [&] {
                       return queries->analyticsProvider()->hasData() &&
                              queries->transactionsAllProvider()->hasData() &&
                              !queries->analyticsProvider()->loading() &&
                              !queries->transactionsAllProvider()->loading();
                   },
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

    void theTrendCountsEveryTransactionOfTheYear() {
        QVERIFY(openAnalytics());
        QCOMPARE(m_app->providers().queries()->transactionsAllProvider()->value()->size(), 41);
        QCOMPARE(view()->trendBars().size(), 12);
        double max = 0.0;
        for (const SeededMonth& month : std::as_const(m_months))
            max = std::max(max, month.income + month.expenses);
        // Heights stand against the scale's round top, at or above the largest month.
        const double top = ChartScale::over(max).top;
        for (int i = 0; i < 12; ++i) {
            const QVariantMap bar = view()->trendBars().at(i).toMap();
            const double amount = m_months[i].income + m_months[i].expenses;
            QCOMPARE(bar.value(QStringLiteral("height")).toDouble(), amount / top * 140 + 4);
            QVERIFY2(bar.value(QStringLiteral("name"))
                         .toString()
                         .endsWith(CurrencyFormatter::format("Ar", amount)),
                     qPrintable(bar.value(QStringLiteral("name")).toString()));
        }

        double expenses = 0.0;
        double unforeseen = 0.0;
        for (const SeededMonth& month : std::as_const(m_months)) {
            expenses += month.expenses;
            unforeseen += month.unforeseen;
        }
        QCOMPARE(shownText(*m_app, QStringLiteral("unforeseenTotal")),
                 QStringLiteral("Imprévus : %1 des dépenses, %2")
                     .arg(QString::number(std::floor(unforeseen / expenses * 100 + 0.5)) + u'%',
                          CurrencyFormatter::format("Ar", unforeseen)));
        // The totals are the server's, over all time.
        QCOMPARE(shownText(*m_app, QStringLiteral("expensesTotal")),
                 CurrencyFormatter::format("Ar", expenses + 999999));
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

        const QVariantList groups = view()->budgetGroups();
        QCOMPARE(groups.size(), 3);
        QStringList labels;
        for (const QVariant& group : groups)
            labels << group.toMap().value(QStringLiteral("label")).toString();
        QCOMPARE(labels, (QStringList{"Alimentation", "Loyer", "Eau"}));
        const QColor primary = m_app->providers().theme()->current().primary;
        const auto actualColour = [&](int group) {
            return groups[group]
                .toMap()
                .value(QStringLiteral("actual"))
                .toMap()
                .value(QStringLiteral("color"))
                .value<QColor>();
        };
        QCOMPARE(actualColour(0), QColor::fromRgba(0xFFEF4444));
        QCOMPARE(actualColour(1), primary);
        QCOMPARE(actualColour(2), primary);

        screenshotScreen(QStringLiteral("analytics"));

        QVERIFY(hover(*m_app, QStringLiteral("trendBar_11")));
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
};

QTEST_MAIN(TestAnalyticsJourney)
#include "tst_analytics_journey.moc"
