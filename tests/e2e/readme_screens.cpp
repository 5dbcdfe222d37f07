/*
 * Fills a fresh server with one account's budgets and transactions, signs the app in as that
 * account and takes the pictures. The slots share one server and one window: initTestCase() seeds
 * before the app opens, so its first requests already find the data. Each test then brings up what
 * it wants to show and hands over to shoot(), which waits for loading to end in both themes and
 * leaves the light one set.
 */
#include "api_client.h"
#include "app_window.h"
#include "journey.h"
#include "server_process.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Refers to the statically linked QML plugin by name, so that the linker keeps it and its types
// can be found.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {

// True while something on screen still shows a progress indicator: a section still loading.
bool busy(QQuickItem* item) {
    // A hidden item hides its children too, so the whole branch can be skipped.
    if (!item->isVisible())
        return false;
    // Matched as a part of the name because the QML engine may add a suffix to the class name of a
    // type written in QML. An indicator that is present but not running does not count.
    if (QString::fromLatin1(item->metaObject()->className()).contains(QLatin1String("BusyIndicator")) &&
        item->property("running").toBool())
        return true;
    const QList<QQuickItem*> children = item->childItems();
    // The function passes itself as the test, so the search goes down the tree; an item without
    // children gives false and ends it.
    return std::any_of(children.begin(), children.end(), busy);
}

} // namespace

// The pictures of the README: the four sections and the transaction dialog, light and dark, of one
// household's half year, seeded through the API of a fresh reference server. Run by
// scripts/readme-screenshots, which copies them into docs/screenshots/; not part of the test run.
class ReadmeScreens : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Declared after the folder and so destroyed before it: the server's database lives in there.
    ServerProcess m_server;
    std::unique_ptr<AppWindow> m_app;

    void seed() {
        ApiClient api(m_server.baseUrl());
        QVERIFY(api.signUp(QStringLiteral("rova@example.org"), QStringLiteral("correct horse")));
        const struct {
            const char* name;
            double limit;
        } budgets[] = {
            {"Alimentation", 450000}, {"Loyer", 600000}, {"Transport", 120000}, {"Loisirs", 90000}};
        for (const auto& budget : budgets)
            QCOMPARE(
                api.post(QStringLiteral("/budgets/"), budgetBody(budget.name, budget.limit, "Mois")).status,
                201);

        // Read once, so that a run that crosses midnight still places its rows against a single
        // day.
        const QDateTime now = QDateTime::currentDateTime();
        // One month's rows, replayed for six months with amounts scaled by 0.88 to 1.12. For the
        // salary of day 1, four months back, (4 * 7 + 1) % 5 - 2 is 2, so 1 800 000 becomes 2 016
        // 000. "Pharmacie" is the unforeseen expense and has no budget of its name.
        const struct {
            const char* designation;
            double amount;
            const char* type;
            bool imprevu;
            int day;
        } month[] = {{"Salaire", 1800000, "entree", false, 1},      {"Loyer", 600000, "sortie", false, 2},
                     {"Alimentation", 185000, "sortie", false, 4},  {"Transport", 45000, "sortie", false, 6},
                     {"Alimentation", 142000, "sortie", false, 12}, {"Loisirs", 60000, "sortie", false, 14},
                     {"Transport", 38000, "sortie", false, 18},     {"Pharmacie", 27000, "sortie", true, 19}};
        for (int back = 5; back >= 0; --back) {
            const QDate first = now.date().addMonths(-back).addDays(1 - now.date().day());
            for (const auto& row : month) {
                const QDate date = first.addDays(row.day - 1);
                // The current month stops at today: on the 10th it gets the rows of days 1, 2, 4
                // and 6.
                if (date > now.date())
                    continue;
                // Each month differs a little, so the trend has a shape.
                const double amount = row.amount * (1.0 + 0.06 * ((back * 7 + row.day) % 5 - 2));
                const QJsonObject body = transactionBody(QString::fromUtf8(row.designation), amount,
                                                         clientDate(QDateTime(date, QTime(10, 30))),
                                                         QString::fromUtf8(row.type), row.imprevu);
                QCOMPARE(api.post(QStringLiteral("/transactions/"), body).status, 201);
            }
        }
    }

    void shoot(const QString& name) {
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            // Checked again after each change of theme; a section still loading after 15 seconds
            // fails the test rather than being pictured half empty.
            QVERIFY(QTest::qWaitFor([this] { return !busy(m_app->window()->contentItem()); }, 15000));
            // Pending layout work has to be done before the capture, or items could be pictured at
            // their old places.
            QQuickTest::qWaitForPolish(m_app->window());
            m_app->screenshot(
                QStringLiteral("readme-%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"));
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        seed();
        const QString signIn = openSignedIn(m_app, m_server, QStringLiteral("rova@example.org"),
                                            QStringLiteral("correct horse"));
        QVERIFY2(signIn.isEmpty(), qPrintable(signIn));
        // A successful sign-in does not mean the screen has followed, so the tests wait for the
        // dashboard before they navigate.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->visibleItem(QStringLiteral("dashboardScreen")), 15000);
    }

    void cleanupTestCase() {
        // The app goes first, so that it is never left running against a stopped server.
        m_app.reset();
        m_server.stop();
    }

    void sections() {
        const struct {
            int index;
            const char* screen;
            const char* name;
        } sections[] = {{0, "dashboardScreen", "dashboard"},
                        {1, "budgetsListScreen", "budgets"},
                        {2, "transactionsListScreen", "transactions"},
                        {3, "analyticsScreen", "analytics"}};
        for (const auto& section : sections) {
            m_app->router().goToSection(section.index);
            // Without this wait shoot() could find nothing loading and picture the previous
            // section; it also fails if an index leads to another screen than the one listed.
            QTRY_VERIFY(m_app->visibleItem(QString::fromLatin1(section.screen)));
            shoot(QString::fromLatin1(section.name));
        }
    }

    void transactionDialog() {
        m_app->router().go(QStringLiteral("/transactions/add?type=expense"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetField")));
        // This click has to come first, to bring up the choice the next one picks.
        QVERIFY(click(*m_app, QStringLiteral("budgetField")));
        QVERIFY(click(*m_app, QStringLiteral("budgetField_0")));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("23500")));
        QVERIFY(typeInto(*m_app, QStringLiteral("noteField"), QStringLiteral("Marché du samedi")));
        // The form is pictured filled in but not submitted, so the seeded figures stay as they
        // were.
        shoot(QStringLiteral("transaction-dialog"));
    }
};

// Qt Test runs the private slots in the order they are declared, between initTestCase() and
// cleanupTestCase().
QTEST_MAIN(ReadmeScreens)
#include "readme_screens.moc"
