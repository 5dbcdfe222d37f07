/*
 * Walks the keyboard focus through a table of screens and dialogs and compares what it finds with
 * the expected control names. For each row, start() builds a server and a window for the kind of
 * user, the router and an optional action bring the screen up, and FocusChain records the Tab
 * cycle, then the Shift+Tab one. Visibility, focus ring and position are checked on the forward
 * cycle, names on both. A second test reaches a few controls by Tab and saves pictures of them.
 */
#include "app_window.h"
#include "features/analytics/analytics_view_model.h"
#include "focus_chain.h"
#include "task_result.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <functional>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
// Decides what start() does: New gets a window that has not passed the introduction, SignedOut one
// that has, and SignedIn also logs in before the QML is loaded.
enum class Who { New, SignedOut, SignedIn };

// One screen or dialog as a keyboard user reaches it, and the controls Tab must visit there, by the
// name a screen reader reads, in reading order. A new screen joins the check with one row here.
struct Screen {
    const char* name;
    Who user;
    // Where the router goes once the window is shown; empty for the first screen of `user`.
    QString location;
    // The item that shows the screen is ready.
    QString shownItem;
    // Compared as a whole list: a missing, additional or misplaced control fails the row, as does
    // a changed name.
    QStringList stops;
    // What the user does then to reach it (open a dialog, reveal a section); may be empty.
    std::function<bool(AppWindow&)> reach = {};
    // What the server answers for these paths, for a screen that shows its controls with data only.
    QList<std::pair<QByteArray, QByteArray>> replies = {};
};

// The navigation frame's own stops, which come before those of the screen inside it. Screens
// without the frame, such as the history, list none of these.
const QStringList frameStops{"Dashboard", "Budgets", "Transac.", "Analyse", "Paramètres"};

const QList<Screen>& screens() {
    static const QList<Screen> all{
        {"onboarding",
         Who::New,
         {},
         "onboardingScreen",
         {"Passer", "Page 1", "Page 2", "Page 3", "Page 4", "Suivant"}},
        {"login",
         Who::SignedOut,
         {},
         "loginScreen",
         {"Sign Up", "Email Address", "Password", "Afficher le mot de passe", "Forgot Password?", "Login",
          "Google", "Apple"}},
        {"register",
         Who::SignedOut,
         "/register",
         "registerScreen",
         {"Fermer", "Login", "Full Name", "Email Address", "Password", "Afficher le mot de passe",
          "Preferred Currency", "Create Account", "Google", "Apple"}},
        {"dashboard", Who::SignedIn, "/", "dashboardScreen",
         frameStops + QStringList{"Notifications", "VOIR TOUT"}},
        {"budgets", Who::SignedIn, "/budgets", "budgetsListScreen",
         frameStops + QStringList{"Ajouter un budget", "Profil et paramètres", "Nouveau Budget"}},
        {"budget dialog",
         Who::SignedIn,
         "/budgets",
         "budgetFormDialog",
         {"Fermer", "Désignation", "Unité", "Période", "Prix Unitaire", "Effectif", "Prix Total (Calculé)",
          "ANNULER", "ENREGISTRER"},
         [](AppWindow& app) {
             // This runs straight after the router was told to move, so the button may not exist
             // yet and has to be waited for.
             return QTest::qWaitFor(
                        [&] { return app.visibleItem(QStringLiteral("addBudgetButton")) != nullptr; }) &&
                    UiActions::click(app, QStringLiteral("addBudgetButton"));
         }},
        {"transactions", Who::SignedIn, "/transactions", "transactionsListScreen",
         frameStops + QStringList{"Importer", "Exporter", "Historique des mouvements", "Profil et paramètres",
                                  "Dépense", "Revenu", "Période", "Catégorie"}},
        {"analytics",
         Who::SignedIn,
         "/analytics",
         "budgetChart",
         frameStops + QStringList{"Profil et paramètres", "Période", "Catégorie",
                                  "janvier 2026, revenus : 0 Ar, dépenses : 0 Ar",
                                  "janvier 2026 : aucune dépense",
                                  "Alimentation, prévu : 30\u202F000 Ar, réel : 32\u202F000 Ar"},
         [](AppWindow& app) {
             // The charts name their bars after the months, counted from a fixed day.
             if (!QTest::qWaitFor([&] { return app.object(QStringLiteral("analyticsView")); }))
                 return false;
             auto* view = qobject_cast<AnalyticsViewModel*>(app.object(QStringLiteral("analyticsView")));
             // From 15 March 2026 the three months are January to March, those of the scripted
             // trend, so the names do not depend on the day the test runs. A chart is one Tab
             // stop, named after its first bar: of the three months, just January is in the list
             // above.
             view->setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
             return QTest::qWaitFor([&] {
                 // The bars are named after the data, so the stops are compared once it has
                 // arrived. For Alimentation the expected 30 000 is the planned sum of the
                 // summary, while 32 000 matches the categories reply and not the summary's actual
                 // value of 1.
                 return view->ready() && view->trend()->rowCount() == 3 &&
                        app.providers().queries()->analyticsProvider()->hasData();
             });
         },
         {{"/analytics/summary", R"({"monthly":[],"income":12500,"expenses":4000,)"
                                 R"("budget_vs_actual":{"Alimentation":{"planned":30000,"actual":1}}})"},
          {"/transactions/summary", R"({"count":1,"income":0,"expenses":4000,"net":-4000,"balance_before":0,)"
                                    R"("categories":[{"name":"Loyer","count":1}]})"},
          {"/analytics/trend", R"([{"month":"2026-01","income":0,"expenses":0},)"
                               R"({"month":"2026-02","income":0,"expenses":0},)"
                               R"({"month":"2026-03","income":0,"expenses":4000}])"},
          {"/analytics/categories", R"([{"category":"Alimentation","amount":32000,"count":2}])"}}},
        {"history", Who::SignedIn, "/history", "historyScreen", {"Retour"}},
        {"trash",
         Who::SignedIn,
         "/trash",
         "restoreButton_0",
         {"Retour", "Restaurer", "Supprimer définitivement"},
         {},
         {{"/trash/", R"({"items":[{"kind":"transaction","id":7,"deleted_at":"2026-03-02T10:00:00.000Z",)"
                      R"("record":{"id":7,"designation":"Pharmacie","observation":"","date":"2026-03-01",)"
                      R"("amount":1200,"transaction_type":"sortie","isImprevu":false}}],"next":null})"}}},
        {"not found", Who::SignedIn, "/nowhere", "notFoundPage", {"Retour à l'accueil"}},
        {"settings with the developer section",
         Who::SignedIn,
         "/settings",
         "developerSection",
         {"Retour", "Vert (Défaut)", "Bleu", "Violet", "Orange", "Rose", "Rouge", "Devise", "Mode sombre",
          "Alertes de budget", "Notifications", "Corbeille", "Se déconnecter", "API Base URL (override)",
          "Conn (s)", "Reçu (s)", "Envoi (s)", "Reset", "Save"},
         [](AppWindow& app) {
             // The section stays hidden until the version line is pressed long enough; the lambda
             // is how longPress() sees that it has appeared.
             return UiActions::longPress(app, QStringLiteral("versionLine"),
                                         [&] { return app.visibleItem(QStringLiteral("developerSection")); });
         }},
        {"confirmation dialog",
         Who::SignedIn,
         "/settings",
         "confirmDialog",
         {"Annuler", "Déconnexion"},
         [](AppWindow& app) { return UiActions::click(app, QStringLiteral("logoutRow")); }},
        {"transaction dialog",
         Who::SignedIn,
         "/transactions/add?type=income",
         "transactionFormDialog",
         {"Fermer", "Date", "Heure", "Type de transaction", "Désignation", "Montant (Ar)", "Observation",
          "ANNULER", "AJOUTER"}},
        {"date picker",
         Who::SignedIn,
         "/transactions/add?type=income",
         "datePicker",
         {"Date (jj/mm/aaaa)", "Année", "Mois précédent", "Mois suivant", "Calendrier", "ANNULER", "OK"},
         [](AppWindow& app) {
             return UiActions::click(app, QStringLiteral("dateField")) &&
                    QTest::qWaitFor([&] { return app.visibleItem(QStringLiteral("calendarGrid")); });
         }},
    };
    return all;
}

// An item's own opacity leaves out its ancestors', though Qt Quick multiplies them when drawing:
// 1.0 inside a parent at 0.5 is shown at 0.5. A null item gives 1, so the caller first waits for
// the item.
qreal shownOpacity(const QQuickItem* item) {
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

QStringList namesOf(const QList<FocusChain::Stop>& stops) {
    QStringList names;
    for (const auto& stop : stops)
        names << stop.name;
    return names;
}

// Text for a failed comparison, one line per stop: class, name, position, size and the reason it
// is hidden, which is empty for a visible one. A line may read: Button "Login" at 24,400 312x48.
QString describe(const QList<FocusChain::Stop>& stops) {
    QStringList lines;
    for (const auto& stop : stops) {
        lines << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 %7")
                     .arg(QString::fromLatin1(stop.item->metaObject()->className()), stop.name)
                     .arg(stop.pageRect.x())
                     .arg(stop.pageRect.y())
                     .arg(stop.pageRect.width())
                     .arg(stop.pageRect.height())
                     .arg(stop.hidden);
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// Every screen and dialog can be used from the keyboard alone: Tab visits every control and nothing
// else, in reading order, each one visible, named and showing its focus ring; Shift+Tab goes back
// the same way. Without a screen reader attached, Qt gives controls no name of its own: the names
// checked here are the ones the controls set, which a screen reader gets too.
class TestKeyboardFocus : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    bool start(Who user) {
        m_server = std::make_unique<TestServer>();
        if (!m_server->listen())
            return false;
        if (user == Who::New) {
            m_app = std::make_unique<AppWindow>("API_BASE_URL=" + m_server->url().toUtf8() + "\n");
        } else {
            m_app = AppWindow::pastIntroduction(m_server->url());
        }
        if (user == Who::SignedIn) {
            // These replies are tied to no path and go out in order, token first, then user.
            // Logging in before load() keeps requests made by the screens from taking them.
            m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok"})"));
            m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana"})"));
            if (resultOf(m_app->providers().auth()->login("ana@example.org", "pw")).failed())
                return false;
        }
        m_app->load();
        return true;
    }

    // Presses Tab until the control with this objectName has the focus.
    bool tabTo(const QString& objectName) {
        // Starts from wherever the focus is and presses at least once. The limit ends the search
        // for a control that Tab does not reach; 60 presses go round the longest list above, 19
        // stops, three times.
        for (int press = 0; press < 60; ++press) {
            QTest::keyClick(m_app->window(), Qt::Key_Tab);
            const QQuickItem* focused = m_app->window()->activeFocusItem();
            if (focused && focused->objectName() == objectName)
                return true;
        }
        return false;
    }

    // The focused control and what surrounds it, in light and dark.
    void screenshotFocus(const QString& name) {
        const QQuickItem* focused = m_app->window()->activeFocusItem();
        QQuickTest::qWaitForPolish(m_app->window());
        // Scene coordinates with 24 units added on each side, so a ring drawn outside the control
        // is in the picture too: a control of 300x48 at 100,200 gives 348x96 at 76,176.
        const QRect area = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()))
                               .toAlignedRect()
                               .adjusted(-24, -24, 24, 24);
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(
                QStringLiteral("focus-%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"), area);
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    void cleanup() {
        // Signs out while window and server still exist, so no session is carried into the next
        // row. There is no window if start() could not listen.
        if (m_app && m_app->providers().auth()->state().isAuthenticated())
            resultOf(m_app->providers().auth()->logout());
        m_app.reset();
        m_server.reset();
    }

    void tabVisitsEveryControlInReadingOrder_data() {
        QTest::addColumn<int>("row");
        for (qsizetype row = 0; row < screens().size(); ++row)
            QTest::newRow(screens()[row].name) << int(row);
    }

    void tabVisitsEveryControlInReadingOrder() {
        QFETCH(int, row);
        const Screen& screen = screens()[row];
        QVERIFY(start(screen.user));
        // In place before the router moves, so the first request of the target screen finds its
        // data.
        for (const auto& [path, body] : screen.replies)
            m_server->route("GET", path, ScriptedReply::json(200, body));
        if (!screen.location.isEmpty())
            m_app->router().go(screen.location);
        // Comes before the wait for shownItem, since a dialog or hidden section appears through
        // this step.
        if (screen.reach)
            QVERIFY(screen.reach(*m_app));
        QTRY_VERIFY(m_app->visibleItem(screen.shownItem));
        // A dialog fades in as it opens.
        QTRY_COMPARE(shownOpacity(m_app->visibleItem(screen.shownItem)), 1.0);

        // A cycle has no beginning of its own, and the focus may start on any control; turning it
        // to the first stop in reading order makes it comparable with the list.
        const auto forward =
            FocusChain::fromFirstInReadingOrder(FocusChain::cycle(m_app->window(), Qt::Key_Tab));
        QVERIFY2(!forward.isEmpty(), "the focus does not cycle through the controls");
        QVERIFY2(namesOf(forward) == screen.stops, qPrintable(describe(forward)));
        for (qsizetype i = 0; i < forward.size(); ++i) {
            const auto& stop = forward[i];
            QVERIFY2(stop.hidden.isEmpty(), qPrintable(stop.name + QStringLiteral(": ") + stop.hidden));
            QVERIFY2(stop.showsRing, qPrintable(stop.name + QStringLiteral(": no focus ring")));
            // The names check the order against the table, this checks it against the page: a stop
            // has to follow the previous one by position as well. The first has none before it.
            if (i > 0)
                QVERIFY2(FocusChain::readsBefore(forward[i - 1].pageRect, stop.pageRect),
                         qPrintable(stop.name + QStringLiteral(" comes before ") + forward[i - 1].name));
        }

        auto backward =
            FocusChain::fromFirstInReadingOrder(FocusChain::cycle(m_app->window(), Qt::Key_Backtab));
        // Shift+Tab from the first stop A gives A, D, C, B; leaving A in place and reversing the
        // rest gives A, B, C, D, the forward order.
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(namesOf(backward), screen.stops);
    }

    // Written for a person to look at: the ring on a field, a primary button, an icon button and a switch.
    void focusRingScreenshots() {
        QVERIFY(start(Who::SignedOut));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
        const QList<std::pair<QString, QString>> signedOut{{"passwordField", "field"},
                                                           {"passwordFieldEye", "icon-button"},
                                                           {"loginButton", "primary-button"}};
        // tabTo() goes on from the control focused last, so these are listed in the order Tab
        // meets them on the login screen.
        for (const auto& [objectName, name] : signedOut) {
            QVERIFY2(tabTo(objectName), qPrintable(objectName));
            screenshotFocus(name);
        }
        // start() replaces the server first, while the old window would still be using it;
        // dropping both here keeps the order right and gives the signed-in part a fresh window.
        cleanup();

        QVERIFY(start(Who::SignedIn));
        m_app->router().go(QStringLiteral("/settings"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("settingsScreen")));
        QVERIFY(tabTo(QStringLiteral("appearanceSwitch")));
        screenshotFocus(QStringLiteral("switch"));
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
