/*
 * Drives the real window through a fault-making proxy while a second client asks the server
 * directly what it holds, so the screen and the stored records are checked apart. initTestCase
 * builds the chain of server, proxy, app and second session, and the tests share all four. Qt Test
 * runs the slots in the order they are declared, and some need what an earlier one left: each
 * deletion test removes the record of the stale-edit test before it. A typical test fills a
 * dialog, injects a fault, presses once, then compares the dialog's state with the count on the
 * server. cleanup lifts the faults after each test and data row.
 */
#include "api_client.h"
#include "app_window.h"
#include "fault_proxy.h"
#include "features/transactions/transactions_list.h"
#include "journey.h"
#include "query/query_registry.h"
#include "server_process.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Links the statically built QML module into this executable; nothing in the C++ code refers to
// it, so the linker could otherwise leave it out.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;
using Fault = FaultProxy::Fault;

// Makes the enum known to Qt's meta-type system, through which the "fault" columns of the data
// tables are stored and fetched.
Q_DECLARE_METATYPE(FaultProxy::Fault)

// The real app, on a network that loses or delays the server's answers after the server has acted,
// against the real reference server: one press stores one record whatever the network does, a
// deletion whose answer was lost ends deleted, and an edit never silently overwrites one made
// elsewhere.
class TestUnreliableNetworkJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Started first and stopped last: the proxy forwards to it and both sessions depend on it.
    ServerProcess m_server;
    // The app is given this address as its backend, so an injected fault hits the app's requests
    // and leaves those of m_other alone.
    FaultProxy m_proxy;
    // Declared after the server and the proxy, so that even without cleanupTestCase it is
    // destroyed before them.
    std::unique_ptr<AppWindow> m_app;
    // Another session of the same user, straight to the server: the other device, and the test's eyes.
    std::unique_ptr<ApiClient> m_other;

    // Null means "not on screen", even if the object exists hidden, so tests also use it to check
    // that a dialog has closed.
    QQuickItem* item(const QString& objectName) const { return m_app->visibleItem(objectName); }
    // Keeps the event loop running while it polls, and gives false after 30 seconds; callers have
    // to check the result.
    bool waitFor(const QString& objectName) const {
        return QTest::qWaitFor([&] { return item(objectName) != nullptr; }, 30000);
    }

    // Counts through m_other, past the proxy. Exactly 1 is the wanted answer: 0 means the press
    // was lost, 2 that a repeat was stored as a new record.
    qsizetype storedTransactions(const QString& designation) const {
        const QJsonArray all = everyTransaction(*m_other);
        return std::count_if(all.begin(), all.end(), [&](const QJsonValue& record) {
            return record.toObject().value("designation").toString() == designation;
        });
    }
    // The name must match in full. Callers put the data row's tag in it, so budgets left by one
    // row are not counted in the next.
    qsizetype storedBudgets(const QString& name) const {
        const QJsonArray all = m_other->get("/budgets/").array();
        return std::count_if(all.begin(), all.end(), [&](const QJsonValue& record) {
            return record.toObject().value("name").toString() == name;
        });
    }

    // Presses `save` once; true when the dialog closed, false when it stayed open with an error.
    bool pressSave(const QString& save, const QString& dialog, const QString& error) {
        // A button that could not be clicked gives the same false as a dialog that stayed open.
        if (!click(*m_app, save))
            return false;
        // Waits for either outcome, so an error ends the wait early. The limit is far above the
        // app's 3 second receive time-out, because one press may take several attempts, each
        // running into it.
        const bool settled =
            QTest::qWaitFor([&] { return !item(dialog) || !shownText(*m_app, error).isEmpty(); }, 60000);
        return settled && !item(dialog);
    }

    // Opens the dialog of the only transaction, once the list shows it as the server holds it now.
    bool openOnlyTransaction() {
        // The Prefer header asks for the version of each record, which the comparison below reads.
        // Reading before the refresh fixes the state that the list has to reach.
        const QJsonArray stored =
            ApiClient::finish(m_other->start("GET", "/transactions/", {}, {}, {{"Prefer", "versions"}}))
                .array();
        // The record may have been written through m_other, of which the app gets no notice, so
        // its queries are told here that transactions changed.
        m_app->providers().queries()->transactionSaved();
        const auto current = [this, stored] {
            // Looked up again at each poll, because the list may not exist until the navigation
            // below has made its screen; until then the null pointer keeps the wait going.
            const auto* list =
                qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
            // Needs one record on both sides with equal versions. With two stored transactions
            // this stays false and the helper fails after 30 seconds; with an older version still
            // listed, the dialog would open on an outdated copy.
            return stored.size() == 1 && list && list->shownRows().size() == 1 &&
                   list->shownRows().first().record.version() == stored[0].toObject()["version"].toInteger();
        };
        // The chain stops at the first step that fails. The edit button needs no row in its name,
        // since the wait has made sure that there is a single row.
        return click(*m_app, QStringLiteral("navItem_Transac.")) && QTest::qWaitFor(current, 30000) &&
               waitFor(QStringLiteral("transactionRow_0")) && click(*m_app, QStringLiteral("editButton")) &&
               waitFor(QStringLiteral("transactionFormDialog"));
    }

    // Opens the dialog of the budget named `name`, once the budgets screen lists it as the server holds
    // it now.
    bool openBudget(const QString& name) {
        // Versions are asked for here too, to tell a refreshed budget from an older one of the
        // same name.
        const QJsonArray stored =
            ApiClient::finish(m_other->start("GET", "/budgets/", {}, {}, {{"Prefer", "versions"}})).array();
        const auto match = std::find_if(stored.begin(), stored.end(), [&](const QJsonValue& record) {
            return record.toObject().value("name").toString() == name;
        });
        // A budget the server does not hold fails at once instead of after the 30 second wait, and
        // the end iterator is not dereferenced below.
        if (match == stored.end())
            return false;
        const qint64 version = match->toObject().value("version").toInteger();
        BudgetsQuery* listed = m_app->providers().queries()->budgetsProvider();
        // Asks for a new fetch before the wait starts, as the budget may have been stored by the
        // other session.
        listed->invalidate();
        const auto current = [&] {
            // Nothing is judged while a fetch is running or before a first value has arrived.
            if (listed->loading() || !listed->value())
                return false;
            // Name and version must agree in the same entry; the name alone would also accept the
            // copy from before the last change.
            return std::any_of(listed->value()->cbegin(), listed->value()->cend(), [&](const Budget& budget) {
                return budget.name() == name && budget.version() == version;
            });
        };
        // For "Loyer" this gives "budgetRow_LoyerEdit", so the right row is opened however many
        // budgets are listed.
        const QString edit = QStringLiteral("budgetRow_") + name + QStringLiteral("Edit");
        return click(*m_app, QStringLiteral("navItem_Budgets")) && QTest::qWaitFor(current, 30000) &&
               waitFor(edit) && click(*m_app, edit) && waitFor(QStringLiteral("budgetFormDialog"));
    }

    // Saving an edit and deleting both ask for confirmation first; without this step the request
    // is not sent.
    bool confirm() {
        return waitFor(QStringLiteral("confirmDialog")) && click(*m_app, QStringLiteral("confirmAccept"));
    }

    void screenshots(const QString& name) {
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            // Lets pending layout work finish after the theme change, so the picture does not
            // catch items half arranged.
            QQuickTest::qWaitForPolish(m_app->window());
            m_app->screenshot(QStringLiteral("%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"));
        }
        // The later tests go on in the same window, so the light appearance is put back.
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The proxy needs the address of a running server, and the app in turn needs the proxy's,
        // which fixes the order of these steps.
        QVERIFY(m_proxy.listen(m_server.baseUrl()));
        // A short receive time-out, so a held answer costs a few seconds.
        m_app = AppWindow::pastIntroduction(m_proxy.baseUrl().toString(), "API_TIMEOUT_RECEIVE=3\n");
        m_app->load();
        // Registration waits until the app has finished restoring its saved session, so the two do
        // not overlap.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        AuthHolder* auth = m_app->providers().auth();
        // The account is made through the app while no fault is set; m_other then logs in to the
        // same account, so both sessions see the same records.
        QVERIFY(!resultOf(auth->registerAccount("aina@example.org", "correct horse", "Ar", "Aina", "Rabe",
                                                "register-aina"))
                     .failed());
        QVERIFY(!resultOf(auth->login("aina@example.org", "correct horse")).failed());
        QTRY_VERIFY(item(QStringLiteral("dashboardScreen")));
        m_other = std::make_unique<ApiClient>(m_server.baseUrl());
        const Reply login = m_other->login("aina@example.org", "correct horse");
        QCOMPARE(login.status, 200);
        // The later requests of this session need the token to be accepted as this user's.
        m_other->setToken(login.object().value("access_token").toString().toUtf8());
    }

    // Runs after each test function and each data row, failed ones included. A fault set with -1
    // has no end of its own and would carry over into the next row. The server's list of contract
    // breaches must be empty as well.
    void cleanup() {
        m_proxy.clear();
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    // Qt Test calls this even when initTestCase failed, so the app may not exist. Logging out
    // needs the server, so the server stops last.
    void cleanupTestCase() {
        if (m_app && m_app->providers().auth()->state().isAuthenticated())
            resultOf(m_app->providers().auth()->logout());
        m_app.reset();
        m_server.stop();
    }

    // Two sessions edit one transaction: the older copy's save is refused and says so; after
    // "Recharger" and a save, both changes are kept.
    void staleEditKeepsBothChanges() {
        // Written by the other session, so the app first learns of it in openOnlyTransaction.
        QCOMPARE(
            m_other->post("/transactions/", transactionBody("Courses", 45000.0, "2026-12-14T09:30:00.000"))
                .status,
            201);
        QVERIFY(openOnlyTransaction());
        // openOnlyTransaction has just made sure that one transaction is stored, so element 0 is
        // the one in the dialog.
        const Reply listed = m_other->get("/transactions/");
        const QString path = QString("/transactions/%1").arg(listed.array()[0].toObject()["id"].toInteger());
        QJsonObject changed = transactionBody("Courses", 52500.0, "2026-12-14T09:30:00.000");
        // Changes the record while the dialog is open: from here on the dialog holds an older
        // version than the server.
        QCOMPARE(m_other->put(path, changed).status, 200);

        QVERIFY(typeInto(*m_app, QStringLiteral("noteField"), QStringLiteral("avec les fruits")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QVERIFY(waitFor(QStringLiteral("confirmDialog")));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("formError")),
                     QStringLiteral("Cette transaction a été modifiée ailleurs."));
        QVERIFY(item(QStringLiteral("transactionFormDialog")));
        // The note is still empty on the server, so the refused save wrote nothing, not even the
        // field that the other session had left alone.
        QCOMPARE(m_other->get(path).object().value("observation").toString(), QString());
        screenshots(QStringLiteral("transaction-changed-elsewhere"));

        QVERIFY(click(*m_app, QStringLiteral("reloadButton")));
        // The amount goes from 45000 to the other session's 52500, which shows that the form took
        // over the stored record.
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("amountField")), QStringLiteral("52500.0"));
        QVERIFY(!item(QStringLiteral("reloadButton")));
        // The note is entered again on top of the reloaded record, so this save carries both the
        // new amount and the note.
        QVERIFY(typeInto(*m_app, QStringLiteral("noteField"), QStringLiteral("avec les fruits")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QVERIFY(waitFor(QStringLiteral("confirmDialog")));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("transactionFormDialog")), 30000);
        const QJsonObject stored = m_other->get(path).object();
        QCOMPARE(stored.value("amount").toDouble(), 52500.0);
        QCOMPARE(stored.value("observation").toString(), QStringLiteral("avec les fruits"));
    }

    // The deletion reached the server but its answer did not reach the app: the repeat finds nothing
    // to delete, which is the outcome asked for.
    void lateDeleteEndsDeletedAndUnlisted() {
        // Uses the transaction left by staleEditKeepsBothChanges, and so cannot run on its own.
        QVERIFY(openOnlyTransaction());
        // Holds one answer: the first DELETE is carried out but times out in the app, and the
        // repeat goes through unharmed.
        m_proxy.inject("DELETE", "/transactions/", Fault::HoldAnswer, 1);
        QVERIFY(click(*m_app, QStringLiteral("deleteButton")));
        QVERIFY(waitFor(QStringLiteral("confirmDialog")));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        // Stops on an error too, so that the next comparison reports its text instead of a bare
        // time-out.
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("transactionFormDialog")) ||
                                     !shownText(*m_app, "formError").isEmpty(),
                                 60000);
        QCOMPARE(shownText(*m_app, QStringLiteral("formError")), QString());
        QVERIFY(!item(QStringLiteral("transactionFormDialog")));
        // Two answers prove that the app did repeat the request; with one, the fault would not
        // have been exercised.
        QCOMPARE(m_proxy.answered("DELETE", "/transactions/"), 2);
        QCOMPARE(everyTransaction(*m_other).size(), 0);
        QTRY_VERIFY(item(QStringLiteral("transactionsEmpty")));
    }

    // A positive count limits the fault to that many answers, and -1 applies it to all of them
    // until the proxy is cleared. The tag becomes part of the designation, which keeps the rows
    // apart.
    void onePressStoresOneTransaction_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("times");
        QTest::newRow("answer held past the time-out, first attempt") << Fault::HoldAnswer << 1;
        QTest::newRow("answer held past the time-out, every attempt") << Fault::HoldAnswer << -1;
        QTest::newRow("connection dropped after the answer, first attempt") << Fault::DropAfterAnswer << 1;
        QTest::newRow("connection dropped after the answer, every attempt") << Fault::DropAfterAnswer << -1;
    }

    // One press of "AJOUTER" stores one row; when every attempt failed, the error is shown, and the
    // user's second press still stores one.
    void onePressStoresOneTransaction() {
        QFETCH(Fault, fault);
        QFETCH(int, times);
        const QString designation = QStringLiteral("Salaire %1").arg(QTest::currentDataTag());
        QVERIFY(click(*m_app, QStringLiteral("navItem_Transac.")));
        QVERIFY(waitFor(QStringLiteral("transactionsListScreen")));
        QVERIFY(click(*m_app, QStringLiteral("incomeButton")));
        QVERIFY(waitFor(QStringLiteral("labelField")));
        QVERIFY(typeInto(*m_app, QStringLiteral("labelField"), designation));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("150000")));
        // Set after the form is filled, just before the press, so that the save is the request it
        // meets.
        m_proxy.inject("POST", "/transactions/", fault, times);

        const bool closed = pressSave("saveButton", "transactionFormDialog", "formError");
        // Counted before looking at the dialog: the record is stored once even when the app could
        // only report a failure.
        QCOMPARE(storedTransactions(designation), 1);
        // With 1, a repeat gets its answer and the dialog closes; with -1, no attempt does and it
        // stays open with the error.
        QCOMPARE(closed, times > 0);
        if (!closed) {
            m_proxy.clear();
            // Traced for -1: the first press stores 1 and shows the error, the proxy is cleared,
            // the second press closes the dialog, and the count is still 1.
            QVERIFY(pressSave("saveButton", "transactionFormDialog", "formError"));
            QCOMPARE(storedTransactions(designation), 1);
        }
    }

    void onePressStoresOneBudget_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("times");
        QTest::newRow("answer held past the time-out, first attempt") << Fault::HoldAnswer << 1;
        QTest::newRow("connection dropped after the answer, every attempt") << Fault::DropAfterAnswer << -1;
    }

    void onePressStoresOneBudget() {
        QFETCH(Fault, fault);
        QFETCH(int, times);
        const QString name = QStringLiteral("Carburant %1").arg(QTest::currentDataTag());
        QVERIFY(click(*m_app, QStringLiteral("navItem_Budgets")));
        QVERIFY(waitFor(QStringLiteral("budgetsListScreen")));
        QVERIFY(click(*m_app, QStringLiteral("addBudgetButton")));
        QVERIFY(waitFor(QStringLiteral("budgetFormDialog")));
        QVERIFY(typeInto(*m_app, QStringLiteral("budgetNameField"), name));
        QVERIFY(typeInto(*m_app, QStringLiteral("budgetUnitPriceField"), QStringLiteral("5000")));
        QVERIFY(typeInto(*m_app, QStringLiteral("budgetQuantityField"), QStringLiteral("12")));
        m_proxy.inject("POST", "/budgets/", fault, times);

        const bool closed = pressSave("budgetSaveButton", "budgetFormDialog", "budgetFormError");
        // Same reasoning as for transactions: the fault takes away the answer, not the write.
        QCOMPARE(storedBudgets(name), 1);
        QCOMPARE(closed, times > 0);
        if (!closed) {
            m_proxy.clear();
            QVERIFY(pressSave("budgetSaveButton", "budgetFormDialog", "budgetFormError"));
            QCOMPARE(storedBudgets(name), 1);
        }
    }

    // The same for a budget: the older copy's save is refused and says so; after "Recharger" and a
    // save, both changes are kept.
    void staleBudgetEditKeepsBothChanges() {
        QCOMPARE(m_other->post("/budgets/", budgetBody("Loyer", 40000, "Mois")).status, 201);
        QVERIFY(openBudget(QStringLiteral("Loyer")));
        const QJsonArray listed = m_other->get("/budgets/").array();
        // Budgets from onePressStoresOneBudget are still stored, so the record is searched by name
        // instead of taken from position 0.
        const auto loyer = std::find_if(listed.begin(), listed.end(), [](const QJsonValue& record) {
            return record.toObject().value("name").toString() == "Loyer";
        });
        QVERIFY(loyer != listed.end());
        const QString path = QString("/budgets/%1").arg(loyer->toObject()["id"].toInteger());
        QCOMPARE(m_other->put(path, budgetBody("Loyer", 60000, "Mois")).status, 200);

        QVERIFY(typeInto(*m_app, QStringLiteral("budgetUnitField"), QStringLiteral("mois")));
        QVERIFY(click(*m_app, QStringLiteral("budgetSaveButton")));
        QVERIFY(confirm());
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("budgetFormError")),
                     QStringLiteral("Ce budget a été modifié ailleurs."));
        QVERIFY(item(QStringLiteral("budgetFormDialog")));
        // "kg" is the unit from before the app's edit, so the refused save left the record as it
        // was.
        QCOMPARE(m_other->get(path).object().value("unit").toString(), QStringLiteral("kg"));

        QVERIFY(click(*m_app, QStringLiteral("budgetReloadButton")));
        // The field shows a unit price, not the limit: the other session's 60000 appears here as
        // 15000.0, a quarter of it.
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("budgetUnitPriceField")), QStringLiteral("15000.0"));
        QVERIFY(!item(QStringLiteral("budgetReloadButton")));
        QVERIFY(typeInto(*m_app, QStringLiteral("budgetUnitField"), QStringLiteral("mois")));
        QVERIFY(click(*m_app, QStringLiteral("budgetSaveButton")));
        QVERIFY(confirm());
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("budgetFormDialog")), 30000);
        const QJsonObject stored = m_other->get(path).object();
        QCOMPARE(stored.value("limit").toDouble(), 60000.0);
        QCOMPARE(stored.value("unit").toString(), QStringLiteral("mois"));
    }

    // Needs the "Loyer" budget left by the test before it.
    void lateBudgetDeleteEndsDeletedAndUnlisted() {
        QVERIFY(openBudget(QStringLiteral("Loyer")));
        m_proxy.inject("DELETE", "/budgets/", Fault::HoldAnswer, 1);
        QVERIFY(click(*m_app, QStringLiteral("budgetDeleteButton")));
        QVERIFY(confirm());
        QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral("budgetFormDialog")) ||
                                     !shownText(*m_app, "budgetFormError").isEmpty(),
                                 60000);
        QCOMPARE(shownText(*m_app, QStringLiteral("budgetFormError")), QString());
        QVERIFY(!item(QStringLiteral("budgetFormDialog")));
        QCOMPARE(m_proxy.answered("DELETE", "/budgets/"), 2);
        // Other budgets remain from earlier tests, so this looks for the one name and its row, not
        // for an empty list.
        QCOMPARE(storedBudgets(QStringLiteral("Loyer")), 0);
        QTRY_VERIFY(!item(QStringLiteral("budgetRow_Loyer")));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestUnreliableNetworkJourney)
#include "tst_unreliable_network_journey.moc"
