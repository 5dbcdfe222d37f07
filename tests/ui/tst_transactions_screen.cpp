/*
 * Drives the transactions screen, its form, date picker, filters, notices and CSV export through
 * the real QML window, and checks what is shown against scripted HTTP replies and the requests
 * that reached the server. Before a test, init clears the stored token, starts a fresh TestServer
 * and scripts the budgets and an empty summary; cleanup then drops the window before the server. A
 * test scripts its own replies first, calls open to sign in and reach the screen, then acts by
 * object name. The replies do no filtering, so a test that changes a filter must script the
 * matching window beforehand. Checks that depend on a round trip or an animation poll with QTRY or
 * qWaitFor.
 */
#include "app_window.h"
#include "features/transactions/export/export_file_name.h"
#include "features/transactions/export/save_location.h"
#include "features/transactions/transactions_list.h"
#include "task_outcome.h"
#include "task_result.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <algorithm>

// A statically linked QML module is registered only if something references its plugin class, and
// this macro makes that reference. It has to stand at global scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// A window of the ledger as the server sends it: oldest first, each row with its running balance over
// every record of the user.
QByteArray window(const QByteArray& items) {
    // A null "next" means that no further window follows, so the items given here are the whole
    // list.
    return R"({"items":[)" + items + R"(],"next":null})";
}

// The categories argument is a run of JSON objects joined by commas, without brackets, and may be
// empty. QByteArray::number writes a double with six significant digits: 95900 and -4000 come out
// exact, but 1234567 would become 1.23457e+06, so keep test totals short.
QByteArray summary(int count, double net, const QByteArray& categories) {
    return R"({"count":)" + QByteArray::number(count) + R"(,"income":0,"expenses":0,"net":)" +
           QByteArray::number(net) + R"(,"balance_before":0,"categories":[)" + categories + "]}";
}

// The running balance starts here: -100, then -100 + 100000 = 99900, then 99900 - 1500 = 98400,
// then 98400 - 2500 = 95900. Changing one amount means changing each balance after it and the net
// of fourSummary. The lower-case "eau" is deliberate data: it must stay a category apart from
// "Eau".
const QByteArray eau4 = R"({"id":4,"designation":"eau","date":"2024-02-10T08:00:00","amount":100,
   "transaction_type":"sortie","balance":-100})";
// The one income among the four, dated the last day of March, so the period of April hides it
// while the later balances still contain it.
const QByteArray salaire1 = R"({"id":1,"designation":"Salaire","date":"2024-03-31T10:00:00","amount":100000,
   "transaction_type":"entree","balance":99900})";
// The earliest April record; with pneu3 it makes up the window scripted for "Ce mois". Its fields
// are also those compared in the exported CSV row.
const QByteArray eau2 = R"({"id":2,"designation":"Eau","date":"2024-04-01T09:00:00","amount":1500,
   "transaction_type":"sortie","balance":98400})";
// The one record with isImprevu set, which is what puts imprevuMark in the table.
const QByteArray pneu3 = R"({"id":3,"designation":"Pneu","observation":"Route","date":"2024-04-10T18:30:00",
   "amount":2500,"transaction_type":"sortie","isImprevu":true,"balance":95900})";
// "today" is 15 April 2024 at 10:00: the four records of "3 derniers mois".
const QByteArray fourTransactions = window(eau4 + "," + salaire1 + "," + eau2 + "," + pneu3);
// The order matters: the screen lists these names in the order received, after "Toutes". "Eau" is
// therefore at index 2 here, but at index 1 in the shorter April summary.
const QByteArray fourCategories =
    R"({"name":"Pneu","count":1},{"name":"Eau","count":1},{"name":"Salaire","count":1},{"name":"eau","count":1})";
// The net equals the last running balance because nothing precedes these four records; the
// "balance_before" of summary is 0.
const QByteArray fourSummary = summary(4, 95900, fourCategories);
// Two budgets put "Eau" at index 0 and "Loyer" at index 1 of budgetField; index 2 is then the
// entry that follows the budgets, used for an unplanned expense.
const QByteArray twoBudgets =
    R"([{"id":1,"name":"Eau","limit":30000},{"id":2,"name":"Loyer","limit":500000}])";
// A fixed local time keeps the period bounds and the date in the export name the same on whatever
// day the tests run.
const QDateTime mid15April(QDate(2024, 4, 15), QTime(10, 0));
} // namespace

// The transactions screen and its dialog on the real root QML, for a user signed in against a
// scripted loopback server.
class TestTransactionsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Declared after the server so that it is destroyed first, since the window talks to that
    // server's address.
    std::unique_ptr<AppWindow> m_app;

    // Signs in a user with this currency and shows "/transactions", its clock at 15 April 2024.
    void open(const QByteArray& currency = "Ar") {
        // The server must already be listening, as init ensures, because its address is handed to
        // the window here.
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        // Restoring a session finishes after load returns, so signing in waits for it rather than
        // running alongside it.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        m_server->route("POST", "/auth/login", ScriptedReply::json(200, R"({"access_token":"tok"})"));
        // The currency is put into the JSON as it stands, so it must not contain a quote or a
        // backslash. It ends up in the amounts shown and in the label of the amount field.
        m_server->route(
            "GET", "/auth/me",
            ScriptedReply::json(200, "{\"first_name\":\"Ana\",\"currency\":\"" + currency + "\"}"));
        // The login is a coroutine; waitFor runs the event loop until it ends, which lets the
        // in-process server answer meanwhile. Both auth routes must be scripted before this call.
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        m_app->router().go(QStringLiteral("/transactions"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsListScreen")));
        // The list exists only once the screen is loaded, so the clock is set after navigation. A
        // first read may have gone out with the real date; tests that count requests take their
        // starting point later.
        list()->setClock([] { return mid15April; });
    }

    // Gives null if the object found is not a TransactionsList. Callers use the result directly,
    // so the screen must be loaded first.
    TransactionsList* list() const {
        return qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
    }

    // The record ids in display order, so one comparison checks both which rows are shown and how
    // they are sorted.
    QStringList shownRows() const {
        QStringList rows;
        for (const TransactionRow& row : list()->shownRows())
            rows.append(row.record.id());
        return rows;
    }

    // Opens the dropdown, waits for the entry named like "periodField_0", then clicks it. The
    // index counts from 0 over the entries as shown, "Toutes" included. The result is false as
    // soon as one step fails, so callers wrap it in QVERIFY.
    bool choose(const QString& dropdown, int index) {
        return click(*m_app, dropdown) &&
               QTest::qWaitFor([&] { return m_app->visibleItem(dropdown + "_" + QString::number(index)); }) &&
               click(*m_app, dropdown + "_" + QString::number(index));
    }

    // Read at the time of the check, so colours are compared with the theme in use and not with
    // fixed values.
    ThemeData theme() const { return m_app->providers().theme()->current(); }

    // The dialog opened by this button of the screen, once its budgets have arrived.
    bool openDialog(const QString& button) {
        // The wait is needed because the dialog does not appear within the click itself. The name
        // may be a quick action or a row's editButton, as both lead to the same
        // transactionFormDialog.
        return click(*m_app, button) && QTest::qWaitFor([this] {
                   return m_app->visibleItem(QStringLiteral("transactionFormDialog"));
               });
    }

    // An empty list, then the income dialog with "Salaire" and this amount typed.
    bool openIncomeWith(const QString& amount) {
        // Scripted before open, since the screen asks for its rows as soon as it is shown.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        // The chain stops at the first step that fails, and typing starts once the dialog is
        // visible. Returning a bool lets the caller's QVERIFY end the calling test, which a
        // QVERIFY in here could not do.
        return QTest::qWaitFor([this] { return m_app->visibleItem(QStringLiteral("transactionsEmpty")); }) &&
               openDialog(QStringLiteral("incomeButton")) &&
               typeInto(*m_app, QStringLiteral("labelField"), QStringLiteral("Salaire")) &&
               typeInto(*m_app, QStringLiteral("amountField"), amount);
    }

    QJsonObject lastBody() const {
        return QJsonDocument::fromJson(m_server->received().last().body).object();
    }

    // The item must be visible at that moment: visibleItem gives null otherwise, and the result is
    // used without a check.
    QColor colorOf(const QString& objectName) const {
        return m_app->visibleItem(objectName)->property("color").value<QColor>();
    }

private slots:
    void init() {
        // A token left in storage by an earlier run would let the window restore a session before
        // the scripted login. The comparison expects no failure text.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        // Default replies for every test; calling route again for the same method and path
        // replaces them, as several tests do with the summary.
        m_server->route("GET", "/budgets/", ScriptedReply::json(200, twoBudgets));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, summary(0, 0, "")));
    }

    void cleanup() {
        // The window goes first, so that it is no longer sending requests when its server
        // disappears.
        m_app.reset();
        m_server.reset();
    }

    void loadingThenError() {
        ScriptedReply held = ScriptedReply::json(500, R"({"detail":"panne"})");
        // A held reply is kept back until release, which keeps the loading state on screen long
        // enough to be checked.
        held.held = true;
        // Every window held, the one read with the test's clock as well.
        m_server->route("GET", "/transactions/", held);
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsLoading")));
        // With no summary categories the dropdown still has one entry, "Toutes".
        QCOMPARE(m_app->object(QStringLiteral("categoryField"))->property("count").toInt(), 1);

        // Retries of the request meet the same failure.
        m_server->route("GET", "/transactions/", ScriptedReply::json(500, R"({"detail":"panne"})"));
        m_server->release();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsError")));
        // Only the prefix is compared, as the rest of the text depends on the failure reported.
        QVERIFY(
            shownText(*m_app, QStringLiteral("transactionsError")).startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("transactionsLoading")));
    }

    void emptyList() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsEmpty")));
        // The empty summary from init leaves "Toutes" as the single choice; the table itself is
        // replaced by the empty notice.
        QCOMPARE(m_app->object(QStringLiteral("categoryField"))->property("count").toInt(), 1);
        QVERIFY(!m_app->visibleItem(QStringLiteral("transactionTable")));
    }

    // The rows, their balance, the total and the categories are the server's; a change of filter asks
    // for the first window and the summary of the new filter, and for nothing else.
    void tableFollowsPeriodAndCategory() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, fourSummary));
        open();
        // Rows are named by their position from 0, so transactionRow_3 is the fourth row, and its
        // presence means that the whole window has arrived.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionRow_3")));
        // "3 derniers mois" at first, oldest first, with the running balance.
        QCOMPARE(shownRows(), (QStringList{"4", "1", "2", "3"}));
        QCOMPARE(m_app->object(QStringLiteral("periodField"))->property("displayText").toString(),
                 QStringLiteral("3 derniers mois"));
        // The summary is a request of its own and may land after the rows, hence the polling.
        // "Eau" and "eau" both appear, so names are compared with their case.
        QTRY_COMPARE(list()->categoryChoices(), (QStringList{"Toutes", "Pneu", "Eau", "Salaire", "eau"}));
        // U+202F is the narrow no-break space that groups thousands; an ordinary space in the
        // expected text would not match.
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("95\u202F900 Ar"));
        QVERIFY(!list()->totalNegative());

        QVERIFY(m_app->visibleItem(QStringLiteral("imprevuMark")));
        // 95900 is positive, so the total takes the income colour; the net of -4000 further down
        // takes the expense colour.
        QCOMPARE(colorOf(QStringLiteral("totalCell")), theme().incomeText);

        // New replies are scripted before the click, because the change of filter sends its
        // requests at once. The net is -1500 - 2500 = -4000.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(eau2 + "," + pneu3)));
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(
                            200, summary(2, -4000, R"({"name":"Eau","count":1},{"name":"Pneu","count":1})")));
        // Marks the end of the requests seen so far, so that the slice taken below holds those
        // caused by the new period and leaves out the earlier ones.
        const qsizetype before = m_server->received().size();
        QVERIFY(choose(QStringLiteral("periodField"), 0)); // "Ce mois"
        QTRY_COMPARE(shownRows(), (QStringList{"2", "3"}));
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("-4\u202F000 Ar"));
        QVERIFY(list()->totalNegative());
        QCOMPARE(colorOf(QStringLiteral("totalCell")), theme().expenseText);
        QTRY_COMPARE(list()->categoryChoices(), (QStringList{"Toutes", "Eau", "Pneu"}));
        // The server's balance, which counts the March salary that this period hides.
        QCOMPARE(list()->shownRows().first().balance, 100000.0 - 100 - 1500);
        // Taken once the rows, the total and the categories have changed, so both requests have
        // been received by then.
        const QList<ReceivedRequest> asked = m_server->received().mid(before);
        QCOMPARE(asked.size(), 2);
        for (const ReceivedRequest& request : asked) {
            // The values are fully decoded because the query may carry the colons of a time in
            // percent-encoded form.
            const QUrlQuery query(QString::fromUtf8(request.query));
            // With the clock at 15 April, "Ce mois" runs from the first second of 1 April to the
            // last second of 30 April, both bounds written without an offset.
            QCOMPARE(query.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded),
                     QStringLiteral("2024-04-01T00:00:00"));
            QCOMPARE(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded),
                     QStringLiteral("2024-04-30T23:59:59"));
            // The time zone depends on the machine that runs the test, so only its presence is
            // checked.
            QVERIFY(!query.queryItemValue(QStringLiteral("tz")).isEmpty());
            // The two requests may arrive in either order, so each is recognised by its path.
            // Order and limit are checked on the window alone.
            if (request.path == "/transactions/") {
                QCOMPARE(query.queryItemValue(QStringLiteral("order")), QStringLiteral("date"));
                QCOMPARE(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
            } else {
                QCOMPARE(request.path, QByteArray("/transactions/summary"));
            }
        }

        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(eau2)));
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(200, summary(1, -1500, R"({"name":"Eau","count":1})")));
        // Index 1 because the choices are now "Toutes", "Eau", "Pneu".
        QVERIFY(choose(QStringLiteral("categoryField"), 1)); // "Eau"
        QTRY_COMPARE(shownRows(), QStringList{"2"});
        // Rows and summary are both asked for the chosen category, so the check does not depend on
        // which request came last.
        QCOMPARE(QUrlQuery(QString::fromUtf8(m_server->received().last().query))
                     .queryItemValue(QStringLiteral("category")),
                 QStringLiteral("Eau"));
        // The choices stay those of the period, so another category can be chosen.
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("-1\u202F500 Ar"));
        // The latest summary names "Eau" alone, yet "Pneu" must remain. The total is awaited
        // first, so that this summary has already been applied when the choices are read.
        QCOMPARE(list()->categoryChoices(), (QStringList{"Toutes", "Eau", "Pneu"}));
        QCOMPARE(m_app->object(QStringLiteral("categoryField"))->property("currentIndex").toInt(), 1);

        // Back to no category, so the scripted replies are again those of the whole of April.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(eau2 + "," + pneu3)));
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(
                            200, summary(2, -4000, R"({"name":"Eau","count":1},{"name":"Pneu","count":1})")));
        QVERIFY(choose(QStringLiteral("categoryField"), 0)); // "Toutes"
        QTRY_COMPARE(shownRows(), (QStringList{"2", "3"}));
        // "Toutes" is held as no selection: the field reports -1 although the entry clicked was at
        // index 0.
        QCOMPARE(m_app->object(QStringLiteral("categoryField"))->property("currentIndex").toInt(), -1);
    }

    void historyButtonOpensTheJournalAndCountsTheVisit() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        // The visit must be unset at first, otherwise the later check would pass without the
        // button having recorded anything.
        QVERIFY(!m_app->providers().prefs()->state().lastHistoryVisit);
        QVERIFY(click(*m_app, QStringLiteral("historyButton")));
        QTRY_COMPARE(m_app->router().location(), QStringLiteral("/history"));
        // Opened from here too, the journal counts as seen: the bell's badge starts again from now.
        QTRY_VERIFY(m_app->providers().prefs()->state().lastHistoryVisit);
        // Going back must return to the transactions, which shows that the journal was put on top
        // of this screen and did not take its place.
        m_app->router().pop();
        QTRY_COMPARE(m_app->router().location(), QStringLiteral("/transactions"));
    }
    void dialogFromTheQuickActions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shownType");
        QTest::addColumn<QString>("labelField");

        // An expense picks its label from the budgets, while an income has it typed, so the field
        // expected to be visible differs between the two rows.
        QTest::newRow("Dépense: budget choice") << "expenseButton"
                                                << "Sortie"
                                                << "budgetField";
        QTest::newRow("Revenu: free label") << "incomeButton"
                                            << "Entrée"
                                            << "labelField";
    }

    void dialogFromTheQuickActions() {
        QFETCH(QString, button);
        QFETCH(QString, shownType);
        QFETCH(QString, labelField);
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        // A currency other than the default shows that the label of the amount follows the
        // signed-in user's profile.
        open("€");
        QVERIFY(openDialog(button));
        QCOMPARE(shownText(*m_app, QStringLiteral("formTitle")), QStringLiteral("Nouvelle transaction"));
        QCOMPARE(m_app->object(QStringLiteral("typeField"))->property("displayText").toString(), shownType);
        QTRY_VERIFY(m_app->visibleItem(labelField));
        QCOMPARE(m_app->object(QStringLiteral("amountField"))->property("label").toString(),
                 QStringLiteral("Montant (€)"));
        // A new transaction has nothing to delete; editFromTheTableAndPickADay checks that the
        // button is there for an existing one.
        QVERIFY(!m_app->visibleItem(QStringLiteral("deleteButton")));
    }

    void savingAnExpenseAgainstABudget() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        QVERIFY(openDialog(QStringLiteral("expenseButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetField")));

        // Saving the untouched form must raise both messages together, not stop at the first
        // invalid field.
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("budgetMessage")), QStringLiteral("Requis"));
        QCOMPARE(shownText(*m_app, QStringLiteral("amountMessage")), QStringLiteral("Nombre valide requis"));

        // Index 0 is the budget "Eau", whose name must come out as the designation in the body.
        QVERIFY(choose(QStringLiteral("budgetField"), 0));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("1500")));
        // The spaces at both ends are there to be trimmed: the body is expected to hold "Facture
        // de mars".
        QVERIFY(typeInto(*m_app, QStringLiteral("noteFieldInput"), QStringLiteral(" Facture de mars ")));
        // No route is set for this POST, so the queued reply is the one that answers it. It must
        // be queued before the click.
        m_server->enqueue(ScriptedReply::json(201, "{}"));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));

        // The lambda is called on the spot, so posts is a fixed list and not a function. Filtering
        // by path as well as method leaves out the login, which is also a POST.
        const auto posts = [this] {
            QList<QJsonObject> bodies;
            for (const ReceivedRequest& request : m_server->received()) {
                if (request.method == "POST" && request.path == "/transactions/")
                    bodies.append(QJsonDocument::fromJson(request.body).object());
            }
            return bodies;
        }();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().value("designation").toString(), QStringLiteral("Eau"));
        QCOMPARE(posts.first().value("observation").toString(), QStringLiteral("Facture de mars"));
        QCOMPARE(posts.first().value("amount").toDouble(), 1500.0);
        QCOMPARE(posts.first().value("transaction_type").toString(), QStringLiteral("sortie"));
        QCOMPARE(posts.first().value("isImprevu").toBool(), false);
    }

    void aCategoryThatVanishesReturnsToToutes() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, fourSummary));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionRow_3")));
        // Four categories plus "Toutes"; the dropdown must be filled before one of them can be
        // chosen by index.
        QTRY_COMPARE(list()->categoryChoices().size(), 5);
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(eau2)));
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(200, summary(1, -1500, R"({"name":"Eau","count":1})")));
        // Index 2 here, as "Pneu" comes before "Eau" in the summary of the four records.
        QVERIFY(choose(QStringLiteral("categoryField"), 2)); // "Eau"
        QTRY_COMPARE(shownRows(), QStringList{"2"});

        // The only "Eau" record went elsewhere: the category's summary counts nothing any more.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(salaire1)));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, summary(0, 0, "")));
        // Announces a deletion to the query layer without going through the dialog, which makes
        // the list read its data again. The summary then counts 0 for "Eau", the filter falls back
        // to no category, and the rows become those of the whole period.
        m_app->providers().queries()->transactionDeleted();
        // An empty category stands for "Toutes".
        QTRY_COMPARE(list()->category(), QString());
        QTRY_COMPARE(shownRows(), QStringList{"1"});
        QCOMPARE(m_app->object(QStringLiteral("categoryField"))->property("currentIndex").toInt(), -1);
    }

    // A double click on "AJOUTER" whose second press lands once the first save has its answer, while
    // the dialog fades out: one record.
    void aDoubleClickOnSaveStoresOneTransaction() {
        QVERIFY(openIncomeWith(QStringLiteral("100")));
        // A lasting route and not a queued reply: a second POST would be answered as well and
        // would show up in the count.
        m_server->route("POST", "/transactions/", ScriptedReply::json(201, "{}"));
        // Kept as a function because the count is read several times while requests come in,
        // unlike the single snapshot of savingAnExpenseAgainstABudget.
        const auto posts = [this] {
            const QList<ReceivedRequest> received = m_server->received();
            return std::count_if(received.cbegin(), received.cend(), [](const ReceivedRequest& request) {
                return request.method == "POST" && request.path == "/transactions/";
            });
        };
        const QQuickItem* save = m_app->visibleItem(QStringLiteral("saveButton"));
        // The point is worked out once, before the first press, so both presses land on the same
        // spot of the window whatever the button does in between.
        const QPoint onSave = save->mapToScene(QPointF(save->width() / 2, save->height() / 2)).toPoint();

        QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, onSave);
        // The saved record's refresh follows the answer: the dialog has it now.
        QTRY_VERIFY(posts() == 1 && m_server->received().last().method == "GET");
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, onSave);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        // Counted after the dialog has gone, so the second press has had its chance to send
        // something.
        QCOMPARE(posts(), 1);
    }

    void aRefusedAmountReadsInFrench() {
        // 1e15 is the first amount refused: the largest one allowed is 999999999999999, one less.
        // The form stops it before any request, so no POST is scripted yet.
        QVERIFY(openIncomeWith(QStringLiteral("1e15")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        // The digits are grouped with U+00A0 here, not with the U+202F of the totals.
        const QString tooLarge =
            QStringLiteral("Montant trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("amountMessage")), tooLarge);

        // The server's bound, should it refuse what the form let through.
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("12")));
        // 12 passes the form's own check, so the refusal comes from the server, in English. The
        // same French sentence must appear, this time in formError and not under the amount.
        m_server->enqueue(
            ScriptedReply::json(422, R"({"detail":"'amount' must be smaller than 1e15 in magnitude"})"));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("formError")), tooLarge);
        QVERIFY(m_app->visibleItem(QStringLiteral("transactionFormDialog")));
    }

    // In a small window the observation lies below the visible part of the dialog: a save that fails
    // on it brings it, message included, into view with the focus.
    void aFailedSaveShowsTheFirstFieldInError() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        // The size is set before the dialog opens, so that it is laid out in the small window from
        // the start.
        m_app->window()->resize(800, 600);
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsEmpty")));
        QVERIFY(openDialog(QStringLiteral("expenseButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetField")));
        // Index 2 lies past the two budgets and brings up imprevuField. The observation is left
        // empty on purpose, as it is required for this choice.
        QVERIFY(choose(QStringLiteral("budgetField"), 2));
        QVERIFY(typeInto(*m_app, QStringLiteral("imprevuField"), QStringLiteral("Pneu crevé")));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("80")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));

        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("noteFieldInput")) &&
                    m_app->visibleItem(QStringLiteral("noteFieldInput"))->hasActiveFocus());
        const QQuickItem* message = m_app->visibleItem(QStringLiteral("noteMessage"));
        QCOMPARE(message->property("text").toString(),
                 QStringLiteral("Observation requise pour les imprévus"));
        // Shown whole inside the dialog's scrolling area.
        QQuickTest::qWaitForPolish(m_app->window());
        // Climbs the visual parents to the nearest scrolling area. It is matched by class name
        // because QQuickFlickable is a private Qt class.
        QQuickItem* area = message->parentItem();
        while (area && !area->inherits("QQuickFlickable"))
            area = area->parentItem();
        QVERIFY(area);
        // Mapped to the Flickable and not to its scrolled content, so 0 to its height is exactly
        // the part on screen. A message ending at 310 in an area 300 high would fail.
        const QRectF inArea = message->mapRectToItem(area, QRectF(0, 0, message->width(), message->height()));
        QVERIFY2(inArea.top() >= 0 && inArea.bottom() <= area->height(),
                 qPrintable(QStringLiteral("message at %1..%2 in an area of %3")
                                .arg(inArea.top())
                                .arg(inArea.bottom())
                                .arg(area->height())));
    }

    // Escape or a click outside close a dialog with nothing typed in it. With something typed, both ask
    // "Abandonner les modifications ?" first.
    void leavingADialogNeverDropsWhatWasTyped_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("click outside") << false;
        QTest::newRow("Escape") << true;
    }

    void leavingADialogNeverDropsWhatWasTyped() {
        QFETCH(bool, escape);
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, "[]"));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionsEmpty")));
        // The point (8, 8) is near the window's corner, outside the dialog, which makes the click
        // count as one beside it.
        const auto leave = [&] {
            if (escape)
                QTest::keyClick(m_app->window(), Qt::Key_Escape);
            else
                QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, QPoint(8, 8));
        };

        QVERIFY(openDialog(QStringLiteral("incomeButton")));
        // Nothing has been typed, so the dialog must go without a question.
        leave();
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));

        QVERIFY(openDialog(QStringLiteral("incomeButton")));
        QVERIFY(typeInto(*m_app, QStringLiteral("labelField"), QStringLiteral("Salaire")));
        leave();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));
        QCOMPARE(shownText(*m_app, QStringLiteral("confirmText")),
                 QStringLiteral("Ce que vous avez saisi sera perdu."));
        // Declining the question must bring the user back to the same form with the typed text
        // intact.
        QVERIFY(click(*m_app, QStringLiteral("confirmCancel")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("confirmDialog")));
        QCOMPARE(shownText(*m_app, QStringLiteral("labelField")), QStringLiteral("Salaire"));

        // The second attempt accepts the loss; both dialogs must then be gone.
        leave();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmAccept")));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("confirmDialog")));
    }

    void closingDuringASaveChangesNothingAfterwards() {
        QVERIFY(openIncomeWith(QStringLiteral("100")));
        ScriptedReply held = ScriptedReply::json(201, "{}");
        held.held = true;
        m_server->enqueue(held);
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        // The request must have reached the server before the dialog is closed, otherwise this
        // would test a cancelled form and not a save in progress.
        QTRY_COMPARE(m_server->heldCount(), 1);
        QVERIFY(m_app->visibleItem(QStringLiteral("primaryButtonBusy")));

        QVERIFY(click(*m_app, QStringLiteral("cancelButton")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        // Replaced while the save is still held, so that the refetch following the release finds
        // the new record and not the empty list.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(R"(
          {"id":8,"designation":"Salaire","date":"2024-04-12T10:00:00","amount":100,"transaction_type":"entree",
           "balance":100})")));
        m_server->release();
        // The new record shows without anything else refetching; the closed dialog shows nothing.
        QTRY_COMPARE(shownRows(), QStringList{"8"});
        // Checked after the row has appeared, when the late answer has already been handled.
        QVERIFY(!m_app->visibleItem(QStringLiteral("formError")));
    }

    // A designation too long for its column shows whole while its row's edit button has the keyboard
    // focus, as it does on hover.
    void aCutDesignationShowsWholeWhileItsRowHasTheFocus() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(R"(
          {"id":1,"designation":"Réparation de la toiture du garage après la tempête de novembre",
           "date":"2024-03-31T10:00:00","amount":100000,"transaction_type":"sortie","balance":-100000})")));
        open();
        // The narrow window, together with the long designation, is what forces the text to be
        // cut.
        m_app->window()->resize(800, 600);
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("editButton")));
        QQuickItem* cell = m_app->visibleItem(QStringLiteral("categoryCell"));
        // The tooltip matters only for cut text, so this makes sure that the condition holds
        // before the focus is tested.
        QTRY_VERIFY(cell->property("truncated").toBool());
        const auto children = cell->children();
        // Looks through the QObject children of the cell, and by class name since QQuickToolTip is
        // private to Qt. The tooltip must therefore stay a direct child of categoryCell.
        const auto tip = std::find_if(children.cbegin(), children.cend(),
                                      [](const QObject* child) { return child->inherits("QQuickToolTip"); });
        QVERIFY(tip != children.cend());
        QVERIFY(!(*tip)->property("visible").toBool());

        // The Tab reason makes this count as keyboard focus, which Qt Quick Controls tell apart
        // from focus gained by a click.
        m_app->visibleItem(QStringLiteral("editButton"))->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY((*tip)->property("visible").toBool());
    }

    // Two budget notices at once leave the quick actions free, in a large and in a small window.
    void budgetNoticesLeaveTheQuickActionsFree_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void budgetNoticesLeaveTheQuickActionsFree() {
        QFETCH(QSize, size);
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        open();
        m_app->window()->resize(size);
        // Resizing is asynchronous: the content item takes its new size once the window system has
        // delivered it, and measuring must wait for that.
        QTRY_COMPARE(m_app->window()->contentItem()->size(), QSizeF(size));
        AlertNoticeList* notices = m_app->providers().alerts()->notices();
        // Notices are put straight into the list, so no budget has to be exceeded to get two at
        // once.
        notices->add(QStringLiteral("« Alimentation » dépassé de 1 500 Ar"));
        notices->add(QStringLiteral("« Transport » : 85% du budget utilisé"));
        // Two notices give three child items, as the stack holds one more item besides them.
        // Adding another item to it changes this number.
        QTRY_COMPARE(m_app->visibleItem(QStringLiteral("budgetAlertNotices"))->childItems().size(), 3);
        QQuickTest::qWaitForPolish(m_app->window());
        QQuickItem* stack = m_app->visibleItem(QStringLiteral("budgetAlertNotices"));
        // The area of the children is used rather than the stack's own, which may cover space
        // where nothing is drawn. Stack and buttons are both mapped to the scene, so the
        // rectangles can be compared.
        const QRectF stackArea = stack->mapRectToScene(stack->childrenRect());
        for (const char* name : {"expenseButton", "incomeButton"}) {
            const QQuickItem* button = m_app->visibleItem(QString::fromUtf8(name));
            QVERIFY(button);
            QVERIFY2(!stackArea.intersects(button->mapRectToScene(button->boundingRect())), name);
        }
    }

    void editFromTheTableAndPickADay() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, fourSummary));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("editButton")));
        // The edit button found is the one of the first row, eau4, hence 100.0, 10 February and
        // 08:00 below.
        QVERIFY(openDialog(QStringLiteral("editButton")));
        QCOMPARE(shownText(*m_app, QStringLiteral("formTitle")), QStringLiteral("Modifier transaction"));
        QCOMPARE(shownText(*m_app, QStringLiteral("amountField")), QStringLiteral("100.0"));
        QCOMPARE(shownText(*m_app, QStringLiteral("dateText")), QStringLiteral("2024-02-10"));
        QCOMPARE(shownText(*m_app, QStringLiteral("timeField")), QStringLiteral("08:00"));
        QVERIFY(m_app->visibleItem(QStringLiteral("deleteButton")));

        QVERIFY(click(*m_app, QStringLiteral("dateField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("calendarGrid")));
        // Keys go to the item with the active focus, so the grid must have it before they are
        // sent.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("calendarGrid"))->hasActiveFocus());
        // Right goes from the 10th to the 11th, Down adds a week to reach the 18th, and Return
        // accepts.
        QTest::keyClick(m_app->window(), Qt::Key_Right);
        QTest::keyClick(m_app->window(), Qt::Key_Down);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("datePicker")));
        // The day changes once the dialog host has handed the answer over; the time of day stays.
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("dateText")), QStringLiteral("2024-02-18"));
        QCOMPARE(shownText(*m_app, QStringLiteral("timeField")), QStringLiteral("08:00"));

        // A year far away is one choice in the year list; a whole date can be typed.
        QVERIFY(click(*m_app, QStringLiteral("dateField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("calendarGrid")));
        // The list's first entry, as its popup would pick it.
        QVERIFY(QMetaObject::invokeMethod(m_app->object(QStringLiteral("yearField")), "activated",
                                          Q_ARG(int, 0)));
        QCOMPARE(shownText(*m_app, QStringLiteral("shownMonth")), QStringLiteral("février 2000"));
        QVERIFY(click(*m_app, QStringLiteral("datePickerAccept")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("datePicker")));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("dateText")), QStringLiteral("2000-02-18"));
        QVERIFY(click(*m_app, QStringLiteral("dateField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("typedDate")));
        // Typed day first: 01/05/2024 is 1 May, not 5 January. The long form in chosenDay shows
        // which reading was taken.
        QVERIFY(typeInto(*m_app, QStringLiteral("typedDate"), QStringLiteral("01/05/2024")));
        QCOMPARE(shownText(*m_app, QStringLiteral("chosenDay")), QStringLiteral("mercredi 1 mai 2024"));
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("datePicker")));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("dateText")), QStringLiteral("2024-05-01"));

        // Escape cancels the picker and keeps the day.
        QVERIFY(click(*m_app, QStringLiteral("dateField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("calendarGrid")));
        // Left moves to 30 April inside the picker, so the final check would notice if Escape kept
        // that move.
        QTest::keyClick(m_app->window(), Qt::Key_Left);
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("datePicker")));
        QCOMPARE(shownText(*m_app, QStringLiteral("dateText")), QStringLiteral("2024-05-01"));
    }

    // Editing the first row leaves it where it was, below the headings, during and after the dialog.
    void theFirstRowStaysInViewAfterAnEdit() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, fourSummary));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionRow_0")));
        QQuickItem* table = m_app->visibleItem(QStringLiteral("transactionTable"));
        // Top edge of the first row measured from the table's visible area, so scrolling changes
        // it. The value -1 stands for a row that is not visible and cannot equal the heading's
        // height.
        const auto firstRowTop = [&] {
            QQuickTest::qWaitForPolish(m_app->window());
            const QQuickItem* row = m_app->visibleItem(QStringLiteral("transactionRow_0"));
            return row ? row->mapToItem(table, QPointF(0, 0)).y() : -1.0;
        };
        const qreal before = firstRowTop();
        const qreal heading = table->property("headerItem").value<QQuickItem*>()->height();
        // The row must start exactly where the heading ends; a smaller value would mean that it
        // has slid under it.
        QCOMPARE(before, heading);

        QVERIFY(openDialog(QStringLiteral("editButton")));
        QCOMPARE(firstRowTop(), before);
        QVERIFY(click(*m_app, QStringLiteral("closeButton")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("transactionFormDialog")));
        // Closing hands the focus back to the row's button. The position is measured after that,
        // so a scroll caused by the returning focus would be caught too.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("editButton"))->hasActiveFocus());
        QCOMPARE(firstRowTop(), before);
    }

    // The save dialog proposes a name in the Documents folder; a file already there is replaced only
    // once the user said so; the notice says where the file went.
    void exportProposesAFileAndAsksBeforeReplacingOne() {
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, fourTransactions));
        m_server->route("GET", "/transactions/summary", ScriptedReply::json(200, fourSummary));
        open();
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("transactionRow_3")));
        // Only the rows are scripted anew; the summary stays that of the four records, as the
        // export checks do not look at the total.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, window(eau2 + "," + pneu3)));
        QVERIFY(choose(QStringLiteral("periodField"), 0)); // "Ce mois": the two April rows
        QTRY_COMPARE(shownRows(), (QStringList{"2", "3"}));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("avril.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // Goes from the export button to the press on save, with the folder switched to the
        // temporary one so that nothing is written to the user's Documents. The true result says
        // that save was clicked, not that a file was written.
        const auto saveAs = [&](const QString& name) {
            return click(*m_app, QStringLiteral("exportButton")) &&
                   QTest::qWaitFor([&] { return m_app->visibleItem(QStringLiteral("exportCsv")); }) &&
                   click(*m_app, QStringLiteral("exportCsv")) &&
                   QTest::qWaitFor([&] { return m_app->visibleItem(QStringLiteral("exportSaveDialog")); }) &&
                   m_app->object(QStringLiteral("exportLocation"))
                       ->setProperty("folder", QUrl::fromLocalFile(out.path())) &&
                   typeInto(*m_app, QStringLiteral("exportFileName"), name) &&
                   click(*m_app, QStringLiteral("exportSaveButton"));
        };

        QVERIFY(click(*m_app, QStringLiteral("exportButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("exportCsv")));
        QVERIFY(click(*m_app, QStringLiteral("exportCsv")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("exportSaveDialog")));
        // The proposed name joins the chosen period and the date of the test's clock.
        QCOMPARE(shownText(*m_app, QStringLiteral("exportFileName")),
                 QStringLiteral("transactions-ce-mois-2024-04-15.csv"));
        // Compared through the same functions the application offers, because the Documents folder
        // differs from one machine to another.
        QCOMPARE(shownText(*m_app, QStringLiteral("exportFolder")), SaveLocation::shownPath(exportFolder()));
        QCOMPARE(shownText(*m_app, QStringLiteral("exportSaveButton")), QStringLiteral("ENREGISTRER"));
        QVERIFY(click(*m_app, QStringLiteral("exportSaveCancel")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("exportSaveDialog")));

        // Typed without an extension: the question about "avril.csv" shows that it is added before
        // the search for an existing file.
        QVERIFY(saveAs(QStringLiteral("avril")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));
        QCOMPARE(shownText(*m_app, QStringLiteral("confirmTitle")),
                 QStringLiteral("Remplacer « avril.csv » ?"));
        QVERIFY(click(*m_app, QStringLiteral("confirmCancel")));
        QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("confirmDialog")));
        // Refusing the replacement must leave no export in progress.
        QVERIFY(!list()->exporter()->running());

        // Created after the refused attempt and before the accepted one, so it counts a single
        // completed export.
        QSignalSpy finished(list()->exporter(), &TransactionExportJob::finished);
        QVERIFY(saveAs(QStringLiteral("avril")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmAccept")));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        QTRY_COMPARE(finished.count(), 1);
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("noticeText")),
                     QStringLiteral("Exporté dans ") + SaveLocation::shownPath(QUrl::fromLocalFile(path)));
        QCOMPARE(shownText(*m_app, QStringLiteral("noticeAction")), QStringLiteral("Ouvrir le dossier"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lines end in CRLF; skipping empty parts drops the piece after the last one, which leaves
        // the heading and two rows, three lines in all.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // Row 1 follows the heading and is eau2: day-first date, time, type, designation, amount
        // with the sign of an expense, then the balance, both with a decimal comma, and "non" for
        // an expense that is not unplanned. Only the start is compared, up to the last semicolon
        // shown.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("01/04/2024;09:00;Sortie;Eau;-1500,00;98400,00;non;")),
                 qPrintable(lines.at(1)));
    }
};

QTEST_MAIN(TestTransactionsScreen)
#include "tst_transactions_screen.moc"
