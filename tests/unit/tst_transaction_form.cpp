/*
 * Drives a transaction form through its setters and actions, then compares its state and the
 * requests the server recorded with exact expected values. Before each test a new server and a new
 * set of application objects are made, the latter pointed at the server through a preference file.
 * Replies are queued ahead of the action that uses them, and results are waited for, because they
 * arrive through the event loop. Many checks pick a request by its position in the received list,
 * where index 0 is the form's budgets read. Edits and deletions also pass through a confirmation
 * that the test has to answer.
 */
#include "app/providers.h"
#include "features/transactions/transaction_form.h"
#include "features/transactions/transactions_list.h"
#include "query/query_watch.h"
#include "task_result.h"
#include "test_files.h"
#include "test_server.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>

namespace {
// "Eau" is entry 0 and "Loyer" entry 1, so the "Imprévu" entry that the form adds at the end is
// entry 2. Tests pass these numbers to chooseBudget(); another budget here would shift the last
// one.
const QByteArray twoBudgets =
    R"([{"id":1,"name":"Eau","limit":30000},{"id":2,"name":"Loyer","limit":500000}])";

// Malformed JSON is not reported here: it gives an empty object, and the test then fails later on
// the form's values.
Transaction storedRecord(const QByteArray& json) {
    return Transaction::fromJson(QJsonDocument::fromJson(json).object());
}
} // namespace

// The transaction dialog's form, built with the application's own objects against a scripted
// loopback server: which label field shows, what is checked, and exactly what is sent.
class TestTransactionForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced by init() for every test, so request positions and queued replies start again from
    // zero.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<Providers> m_providers;

    // A form as the dialog builds it; the budgets reply is the first request it makes.
    std::unique_ptr<TransactionForm> open(const QByteArray& budgets = twoBudgets,
                                          const QVariant& transaction = {},
                                          const QString& initialType = QStringLiteral("expense")) {
        // Queued before the form exists, so the reply is ready whenever the setup below sends the
        // budgets request.
        m_server->enqueue(ScriptedReply::json(200, budgets));
        auto form = std::make_unique<TransactionForm>();
        form->setRepository(m_providers->transactions());
        form->setQueries(m_providers->queries());
        form->setDialogs(m_providers->dialogs());
        form->setProfile(m_providers->profile());
        // An invalid QVariant, the default, stands for a new record: submit() then sends a POST,
        // while a stored record gives a PUT.
        form->setTransaction(transaction);
        form->setInitialType(initialType);
        return form;
    }

    // Answers the confirmation on top: true for the confirming button, false for "Annuler".
    bool answerConfirmation(bool yes) {
        // Returns false when no dialog appears before the wait runs out, or when the top one has
        // no title, so callers wrap the call in QVERIFY.
        DialogHost& dialogs = *m_providers->dialogs();
        if (!QTest::qWaitFor([&dialogs] { return dialogs.rowCount() > 0; }))
            return false;
        // The dialogs are a list model whose last row is the one on top.
        const QModelIndex top = dialogs.index(dialogs.rowCount() - 1);
        if (top.data(DialogHost::ArgumentsRole).toMap().value("title").toString().isEmpty())
            return false;
        // The dialog is closed by its request number, not its row, and the result given here
        // decides whether the form goes on with the save or deletion.
        dialogs.finish(top.data(DialogHost::RequestRole).toInt(), yes);
        return true;
    }

    // Gives an empty string while no dialog is open, so QTRY_COMPARE can poll it until the
    // confirmation shows up.
    QString topDialogTitle() const {
        DialogHost& dialogs = *m_providers->dialogs();
        return dialogs.rowCount() == 0 ? QString()
                                       : dialogs.index(dialogs.rowCount() - 1)
                                             .data(DialogHost::ArgumentsRole)
                                             .toMap()
                                             .value("title")
                                             .toString();
    }

    QByteArray lastBody() const { return m_server->received().last().body; }

private slots:
    // Runs once, before all tests. The tests do not talk to this address: init() overrides it with
    // the URL of the current test's server.
    void initTestCase() { loadEnvText(m_dir, "API_BASE_URL=http://127.0.0.1:9/unused\n"); }

    void init() {
        // The directory is shared by all tests, so the preferences and the token left by the
        // previous one are removed before new objects can read them.
        QFile::remove(m_dir.filePath("prefs.ini"));
        QVERIFY(!resultOf(TokenStorage().deleteToken()).failed());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        auto store = std::make_unique<PreferenceStore>(m_dir.filePath("prefs.ini"));
        // Written before the store is handed over: ownership moves to Providers on the next line,
        // and the address must be in place by the time requests are made.
        store->writeText("apiBaseUrlOverride", m_server->url());
        m_providers = std::make_unique<Providers>(std::move(store));
        // The session is restored asynchronously; waiting here keeps that work from overlapping
        // with the test's own steps.
        QTRY_VERIFY(m_providers->auth()->isRestored());
    }

    void cleanup() {
        // The client side goes first, so that no object is left that could still call a server
        // already destroyed.
        m_providers.reset();
        m_server.reset();
    }

    // The "shown" word packs three visibility flags into one column. Entry 2 is "Imprévu" because
    // twoBudgets holds two budgets.
    void labelFieldByCase_data() {
        QTest::addColumn<QString>("initialType");
        QTest::addColumn<QByteArray>("budgets");
        QTest::addColumn<int>("choose");    // entry chosen in the budget choice; -1 for none
        QTest::addColumn<QString>("shown"); // "free", "budgets" or "budgets+imprevu"

        QTest::newRow("income: free label") << "income" << twoBudgets << -1 << "free";
        QTest::newRow("expense: budget choice") << "expense" << twoBudgets << -1 << "budgets";
        QTest::newRow("expense, Imprévu chosen: its description below")
            << "expense" << twoBudgets << 2 << "budgets+imprevu";
        QTest::newRow("expense without budgets: free label after one turn")
            << "expense" << QByteArray("[]") << -1 << "free";
    }

    void labelFieldByCase() {
        QFETCH(QString, initialType);
        QFETCH(QByteArray, budgets);
        QFETCH(int, choose);
        QFETCH(QString, shown);

        const auto form = open(budgets, {}, initialType);
        QTRY_VERIFY(m_providers->queries()->budgetsProvider()->hasData());
        // Having the budgets is not enough: with an empty list the form moves to the free label
        // one event loop turn later, so that turn is given here.
        QCoreApplication::processEvents();
        if (choose >= 0)
            form->chooseBudget(choose);
        QCOMPARE(form->showsFreeLabel(), shown == "free");
        // "budgets+imprevu" also starts with "budgets": the choice stays visible and the
        // description field is added to it, so both this check and the next expect true for that
        // row.
        QCOMPARE(form->showsBudgetChoice(), shown.startsWith("budgets"));
        QCOMPARE(form->showsImprevuLabel(), shown == "budgets+imprevu");
        // An income shows the free label too, but that is its normal field; only an expense that
        // falls back to typing counts as manual entry.
        QCOMPARE(form->manualEntry(), initialType == "expense" && shown == "free");
        if (shown.startsWith("budgets"))
            QCOMPARE(form->budgetChoices(), (QStringList{"Eau", "Loyer", "Imprévu"}));
    }

    void manualEntryBothWays() {
        const auto form = open();
        QTRY_VERIFY(form->showsBudgetChoice());

        form->chooseBudget(1);
        QCOMPARE(form->category(), QStringLiteral("Loyer"));
        // The label "Loyer" came from the budget choice, so it is dropped rather than carried into
        // the free field.
        form->enterManually();
        QVERIFY(form->showsFreeLabel());
        QCOMPARE(form->category(), QString());

        form->chooseFromBudgets();
        QVERIFY(form->showsBudgetChoice());
        // The label is empty at this point and matches no budget, hence no entry is selected.
        QCOMPARE(form->budgetChoice(), -1);

        form->enterManually();
        // A typed label equal to a budget's name is recognised on the way back: "Eau" selects
        // entry 0.
        form->setCategory(QStringLiteral("Eau"));
        form->chooseFromBudgets();
        QCOMPARE(form->budgetChoice(), 0);

        // Leaving "Imprévu" for the free field keeps the mark; coming back clears it.
        form->chooseBudget(2);
        form->enterManually();
        QVERIFY(form->isImprevu());
        form->chooseFromBudgets();
        QVERIFY(!form->isImprevu());
        QCOMPARE(form->budgetChoice(), -1);
    }

    // Each row lists five messages in the fixed order given below, where an empty string means
    // that the field is accepted. All fields are checked at once, so a row can expect several
    // messages.
    void validation_data() {
        QTest::addColumn<QString>("initialType");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("messages"); // category, budget, amount, note, time

        // A valid time shared by the rows that test something else, so that the time message stays
        // empty in them.
        const QString ok = QStringLiteral("08:30");
        QTest::newRow("empty income")
            << "income" << -1 << ""
            << ""
            << "" << ok << QStringList{"Requis", "", "Nombre valide requis", "", ""};
        // Blanks are treated differently by field: they do not count as a label, but around an
        // amount they are ignored, so " 12.5 " gives no message.
        QTest::newRow("a label of blanks is no label") << "income" << -1 << "  "
                                                       << " 12.5 "
                                                       << "" << ok << QStringList{"Requis", "", "", "", ""};
        QTest::newRow("decimal comma") << "income" << -1 << "Salaire"
                                       << "12,5"
                                       << "" << ok << QStringList{"", "", "", "", ""};
        QTest::newRow("thousands no-break space and comma")
            << "income" << -1 << "Salaire" << QString::fromUtf8("1\u00A0500,50") << "" << ok
            << QStringList{"", "", "", "", ""};
        QTest::newRow("not a number") << "income" << -1 << "Salaire"
                                      << "12,5 Ar"
                                      << "" << ok << QStringList{"", "", "Nombre valide requis", "", ""};
        // The amount only has to be a number within the size limit; neither a sign nor zero is
        // refused.
        QTest::newRow("zero and negative pass") << "income" << -1 << "Salaire"
                                                << "-0"
                                                << "" << ok << QStringList{"", "", "", "", ""};
        QTest::newRow("no budget chosen") << "expense" << -1 << ""
                                          << "10"
                                          << "" << ok << QStringList{"", "Requis", "", "", ""};
        // Choosing "Imprévu" satisfies the budget field, so its message is empty, but it makes
        // both the description and the observation mandatory.
        QTest::newRow("unforeseen without description nor observation")
            << "expense" << 2 << ""
            << "10"
            << "" << ok << QStringList{"Requis", "", "", "Observation requise pour les imprévus", ""};
        QTest::newRow("unforeseen with blanks for description and observation")
            << "expense" << 2 << " "
            << "10"
            << "  " << ok << QStringList{"Requis", "", "", "Observation requise pour les imprévus", ""};
        // The limit is written in five groups of three digits joined by no-break spaces. It equals
        // 10^15 - 1, the amount used in the next row.
        const QString tooLarge =
            QStringLiteral("Montant trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        QTest::newRow("largest amount the server keeps") << "income" << -1 << "Prime"
                                                         << "999999999999999"
                                                         << "" << ok << QStringList{"", "", "", "", ""};
        // Exponent notation is read as a number: 1e15 is one above the limit, so the message is
        // about size and not about format.
        QTest::newRow("amount the server refuses") << "income" << -1 << "Prime"
                                                   << "1e15"
                                                   << "" << ok << QStringList{"", "", tooLarge, "", ""};
        // The limit applies to the magnitude, so -10^15 gets the same message as 10^15.
        QTest::newRow("negative amount the server refuses")
            << "income" << -1 << "Prime"
            << "-1000000000000000"
            << "" << ok << QStringList{"", "", tooLarge, "", ""};
        QTest::newRow("unforeseen complete") << "expense" << 2 << "Pneu crevé"
                                             << "10"
                                             << "Route" << ok << QStringList{"", "", "", "", ""};
        QTest::newRow("a time of one-digit hour") << "income" << -1 << "Salaire"
                                                  << "10"
                                                  << ""
                                                  << "9:05" << QStringList{"", "", "", "", ""};
        // Hours stop at 23, so midnight has to be typed as 00:00.
        QTest::newRow("no such hour") << "income" << -1 << "Salaire"
                                      << "10"
                                      << ""
                                      << "24:00" << QStringList{"", "", "", "", "Heure invalide (HH:mm)"};
        QTest::newRow("no time") << "income" << -1 << "Salaire"
                                 << "10"
                                 << ""
                                 << "" << QStringList{"", "", "", "", "Heure invalide (HH:mm)"};
    }

    void validation() {
        QFETCH(QString, initialType);
        QFETCH(int, choose);
        QFETCH(QString, category);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QString, time);
        QFETCH(QStringList, messages);

        const auto form = open(twoBudgets, {}, initialType);
        // Without this wait an expense could be validated while the budgets are loading, which
        // gives a different budget message, as budgetsNotReady() shows.
        QTRY_VERIFY(m_providers->queries()->budgetsProvider()->hasData());
        // The choice is made before the label is set, since choosing a budget can write the label
        // itself, as "Loyer" does in manualEntryBothWays().
        if (choose >= 0)
            form->chooseBudget(choose);
        form->setCategory(category);
        form->setAmount(amount);
        form->setNote(note);
        form->setTimeText(time);
        // QStringList(5) is a list of five empty strings, so validate() must return true exactly
        // when the row expects no message.
        QCOMPARE(form->validate(), messages == QStringList(5));
        QCOMPARE((QStringList{form->categoryMessage(), form->budgetMessage(), form->amountMessage(),
                              form->noteMessage(), form->timeMessage()}),
                 messages);
    }

    void newUnforeseenExpenseSendsTrimmedValuesThenRefreshesInOrder() {
        const auto form = open();
        QTRY_VERIFY(form->showsBudgetChoice());
        // What the screens show, so that the refresh after the save is seen: the summary, and the
        // transactions list with its totals.
        m_server->route("GET", "/transactions/", ScriptedReply::json(200, R"({"items":[],"next":null})"));
        // This path and the one above are each read twice: when the list first loads and again
        // after the save.
        m_server->route("GET", "/transactions/summary",
                        ScriptedReply::json(200, R"({"count":0,"income":0,"expenses":0,"net":0})"));
        QueryWatch summary(m_providers->queries()->analyticsProvider());
        TransactionsList list;
        list.setQueries(m_providers->queries());
        list.setProfile(m_providers->profile());
        list.setTransactions(m_providers->transactions());
        // Four reads come first: the budgets for the form, the watched summary, then the list's
        // rows and its totals. The POST is therefore request 4.
        QTRY_COMPARE(m_server->received().size(), 4);
        // The first load must be over before the recording starts, or its signals could be mixed
        // with those of the refresh.
        QTRY_VERIFY(!list.loading());
        // The order the refresh starts in: requests sent together reach the server in no fixed order.
        QStringList refreshes;
        QueryRegistry* queries = m_providers->queries();
        for (const auto& [query, name] :
             {std::pair<QueryBase*, QString>{queries->budgetsProvider(), "budgets"},
              {queries->analyticsProvider(), "summary"}})
            connect(query, &QueryBase::loadingChanged, &list, [&refreshes, query, name] {
                // The signal tells of a change in either direction; only the start of a load is
                // recorded, so each refresh adds its name once.
                if (query->loading())
                    refreshes.append(name);
            });
        connect(queries, &QueryRegistry::ledgerChanged, &list, [&refreshes] { refreshes.append("ledger"); });

        form->chooseBudget(2);
        form->setCategory(QStringLiteral("  Pneu crevé "));
        form->setNote(QStringLiteral(" Sur la route "));
        // The comma becomes a decimal point and the blanks go: " 12,5 " is sent as the JSON number
        // 12.5.
        form->setAmount(QStringLiteral(" 12,5 "));
        form->setDay(QDate(2024, 3, 5));
        form->setTimeText(QStringLiteral("00:00"));
        QCOMPARE(form->dateText(), QStringLiteral("2024-03-05"));
        QSignalSpy saved(form.get(), &TransactionForm::succeeded);
        form->submit();
        // A new record needs no confirmation, so the form is busy as soon as submit() returns.
        // removing() tells a save from a deletion.
        QVERIFY(form->busy() && !form->removing());
        QTRY_COMPARE(saved.count(), 1);

        QCOMPARE(m_server->received().at(4).method, QByteArray("POST"));
        QCOMPARE(m_server->received().at(4).path, QByteArray("/transactions/"));
        // The body is compared byte for byte, so the order of the keys, the milliseconds in the
        // date and the way the number is written all count. An expense is sent as "sortie".
        QCOMPARE(m_server->received().at(4).body,
                 QByteArray(R"({"designation":"Pneu crevé","observation":"Sur la route",)"
                            R"("date":"2024-03-05T00:00:00.000","amount":12.5,"transaction_type":"sortie",)"
                            R"("isImprevu":true})"));
        // The budgets, then the summary: the watched queries, in that order; then the list, which
        // reads its rows from the first one again, and its totals.
        QTRY_COMPARE(refreshes, (QStringList{"budgets", "summary", "ledger"}));
        // Four first reads, the POST and four refreshing reads make nine.
        QTRY_COMPARE(m_server->received().size(), 9);
        // Skips the first four reads and the POST. Sorting makes the comparison independent of the
        // order of arrival.
        QByteArrayList reads = m_server->receivedPaths().mid(5);
        std::sort(reads.begin(), reads.end());
        QCOMPARE(reads, (QByteArrayList{"/analytics/summary", "/budgets/", "/transactions/",
                                        "/transactions/summary"}));
        for (const ReceivedRequest& read : m_server->received().mid(5)) {
            QCOMPARE(read.method, QByteArray("GET"));
            QVERIFY(!QUrlQuery(QString::fromUtf8(read.query)).hasQueryItem("after"));
        }
        QVERIFY(!form->busy());
    }

    void editAsksFirstAndSendsTheDateBackUnchanged() {
        // The date has microseconds and a zone mark that the form's fields do not show, which is
        // what makes the exact comparison of the sent date at the end meaningful.
        const Transaction record = storedRecord(
            R"({"id":17,"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.123456Z",)"
            R"("amount":1500,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->showsBudgetChoice());
        QCOMPARE(form->title(), QStringLiteral("Modifier transaction"));
        QCOMPARE(form->saveLabel(), QStringLiteral("MODIFIER"));
        // The amount is shown with a decimal part even when it is whole: 1500 becomes "1500.0".
        QCOMPARE(form->amount(), QStringLiteral("1500.0"));
        QCOMPARE(form->dateText(), QStringLiteral("2024-03-05"));
        // The time is shown as written in the record, without conversion from UTC to the local
        // zone.
        QCOMPARE(form->timeText(), QStringLiteral("14:07"));
        QCOMPARE(form->budgetChoice(), 0);

        form->submit();
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Confirmer la modification"));
        QVERIFY(answerConfirmation(false));
        // Gives a request sent in spite of the refusal a chance to leave before the count is
        // checked; only the budgets read may be there.
        QCoreApplication::processEvents();
        QCOMPARE(m_server->received().size(), 1);
        QVERIFY(!form->busy());

        form->setAmount(QStringLiteral("2000"));
        QSignalSpy saved(form.get(), &TransactionForm::succeeded);
        form->submit();
        QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(saved.count(), 1);
        const ReceivedRequest& put = m_server->received().at(1);
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.path, QByteArray("/transactions/17"));
        // Only the amount differs from the record, written 2000.0. isImprevu is sent as false
        // although the stored record had no such key.
        QCOMPARE(put.body,
                 QByteArray(R"({"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.123456Z",)"
                            R"("amount":2000.0,"transaction_type":"sortie","isImprevu":false})"));
    }

    // "Divers" matches neither budget. As budgets exist, the form stays on the choice with nothing
    // selected, and the edit cannot be saved until an entry is chosen.
    void editOfALabelThatIsNoBudgetChoosesNothing() {
        const Transaction record = storedRecord(
            R"({"id":3,"designation":"Divers","date":"2024-03-05T14:07:00","amount":5,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->showsBudgetChoice());
        QCOMPARE(form->budgetChoice(), -1);
        QVERIFY(!form->validate());
        QCOMPARE(form->budgetMessage(), QStringLiteral("Requis"));
    }

    void deletion_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        QTest::newRow("deleted") << 204 << "";
        // The expected error is a fixed prefix followed by the "detail" text of the server's
        // reply.
        QTest::newRow("already gone") << 404 << "Refusé par le serveur : Transaction introuvable";
    }

    void deletion() {
        QFETCH(int, status);
        QFETCH(QString, error);

        const Transaction record = storedRecord(
            R"({"id":9,"designation":"Eau","date":"2024-03-05T14:07:00","amount":5,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(m_providers->queries()->budgetsProvider()->hasData());
        QSignalSpy removed(form.get(), &TransactionForm::removed);

        form->remove();
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Confirmer la suppression"));
        // The budgets reply has been used by now, so this one goes to the DELETE. It must be
        // queued before the confirmation, which sends the request.
        m_server->enqueue(
            ScriptedReply::json(status, status == 204 ? "" : R"({"detail":"Transaction introuvable"})"));
        QVERIFY(answerConfirmation(true));
        // Either outcome ends the wait, since a row produces only one of them; the checks below
        // then tell which it was.
        QTRY_VERIFY(removed.count() == 1 || !form->error().isEmpty());
        QVERIFY(!form->busy());
        QCOMPARE(m_server->received().at(1).method, QByteArray("DELETE"));
        QCOMPARE(m_server->received().at(1).path, QByteArray("/transactions/9"));
        QVERIFY(!form->busy());
        // A 404 counts as a failure: the error is shown and removed() is not emitted, even though
        // the record no longer exists on the server.
        QCOMPARE(removed.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(form->error(), error);
    }

    // The automatic repeat and the user's second press after an error are the same create; a changed
    // value is another one.
    void createKeyIsKeptUntilAValueChanges() {
        const auto form = open(twoBudgets, {}, QStringLiteral("income"));
        // The budgets request must have arrived before any save is queued, so that it cannot take
        // a reply meant for a POST.
        QTRY_COMPARE(m_server->received().size(), 1);
        form->setCategory(QStringLiteral("Salaire"));
        form->setAmount(QStringLiteral("150000"));
        const auto pressSave = [&](int status) {
            m_server->enqueue(ScriptedReply::json(status, status == 201 ? "{}" : R"({"detail":"Échec"})"));
            // The count is taken before submit(), so the wait ends only when this press has
            // reached the server and the form is idle again.
            const qsizetype before = m_server->received().size();
            form->submit();
            return QTest::qWaitFor([&] { return m_server->received().size() > before && !form->busy(); });
        };
        QVERIFY(pressSave(500));
        QVERIFY(!form->error().isEmpty());
        QVERIFY(pressSave(500));
        form->setAmount(QStringLiteral("160000"));
        QVERIFY(pressSave(201));

        QList<QByteArray> keys;
        // Skips the budgets read; what remains is one POST per press, which the size check
        // confirms.
        for (const ReceivedRequest& request : m_server->received().mid(1))
            keys.append(request.header("Idempotency-Key"));
        QCOMPARE(keys.size(), 3);
        // The key must be a random (version 4) UUID; text that is no UUID would parse to a null
        // one and fail this check.
        QCOMPARE(QUuid::fromString(QLatin1String(keys[0])).version(), QUuid::Random);
        QCOMPARE(keys[1], keys[0]);
        QVERIFY(keys[2] != keys[0]);
        QCOMPARE(QUuid::fromString(QLatin1String(keys[2])).version(), QUuid::Random);
    }

    // An edit made on an older version is refused: the dialog says so, and "Recharger" shows the
    // values stored now, which the next save builds on.
    void staleEditShowsTheCurrentValuesOnReload() {
        // The version of the record becomes the If-Match header of the PUT: version 1 is sent as
        // "1", with the quotes that an entity tag requires.
        const Transaction record =
            storedRecord(R"({"id":17,"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.000",)"
                         R"("amount":1500,"transaction_type":"sortie","version":1})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->showsBudgetChoice());
        form->setNote(QStringLiteral("facture de mars"));
        // The 412 reply carries the record as it is stored now, with 3000 in place of 1500. Its
        // version comes only from the ETag header added below.
        ScriptedReply refused = ScriptedReply::json(
            412, R"({"id":17,"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.000",)"
                 R"("amount":3000,"transaction_type":"sortie","isImprevu":false})");
        refused.headers.append(std::pair<QByteArray, QByteArray>("ETag", "\"2\""));
        m_server->enqueue(refused);
        QSignalSpy saved(form.get(), &TransactionForm::succeeded);
        form->submit();
        QVERIFY(answerConfirmation(true));
        QTRY_VERIFY(form->changedElsewhere());
        QCOMPARE(form->error(), QStringLiteral("Cette transaction a été modifiée ailleurs."));
        QCOMPARE(m_server->received().at(1).header("If-Match"), QByteArray("\"1\""));
        // The refusal alone does not touch the fields: they change only when reload() is called.
        QCOMPARE(form->amount(), QStringLiteral("1500.0"));

        // The values come from the refused reply itself. No request is made for them, which is why
        // the next PUT is request 2, right after the first one.
        form->reload();
        QVERIFY(!form->changedElsewhere());
        QVERIFY(form->error().isEmpty());
        QCOMPARE(form->amount(), QStringLiteral("3000.0"));
        // Reloading drops what was typed, so the observation has to be entered again below.
        QCOMPARE(form->note(), QString());
        form->setNote(QStringLiteral("facture de mars"));
        m_server->enqueue(ScriptedReply::json(200, "{}"));
        form->submit();
        QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(saved.count(), 1);
        const ReceivedRequest& put = m_server->received().at(2);
        QCOMPARE(put.header("If-Match"), QByteArray("\"2\""));
        QCOMPARE(
            put.body,
            QByteArray(
                R"({"designation":"Eau","observation":"facture de mars","date":"2024-03-05T14:07:00.000",)"
                R"("amount":3000.0,"transaction_type":"sortie","isImprevu":false})"));
    }

    // The dialog's on-screen updates stop with it; the lists still learn of the new record.
    void aFormClosedDuringItsSaveStillRefreshesTheLists() {
        auto form = open(twoBudgets, {}, QStringLiteral("income"));
        QueryWatch summary(m_providers->queries()->analyticsProvider());
        // The budgets read and the watched summary.
        QTRY_COMPARE(m_server->received().size(), 2);
        form->setCategory(QStringLiteral("Salaire"));
        form->setAmount(QStringLiteral("100"));
        ScriptedReply held = ScriptedReply::json(201, "{}");
        // The server records the request but keeps the reply back until release(), which leaves
        // time to destroy the form in between.
        held.held = true;
        m_server->enqueue(held);
        QSignalSpy saved(form.get(), &TransactionForm::succeeded);
        form->submit();
        // The POST must have reached the server before the form goes, or the test would not cover
        // a save under way.
        QTRY_COMPARE(m_server->heldCount(), 1);

        form.reset();
        // Meant for the second summary read. It is queued once the held reply has been taken by
        // the POST, so the two cannot be swapped.
        m_server->enqueue(ScriptedReply::json(200, "{}"));
        m_server->release();
        QTRY_COMPARE(m_server->received().size(), 4);
        // The summary, still watched, is read again, whereas the budgets are not, as the form that
        // used them is gone.
        QCOMPARE(m_server->receivedPaths(),
                 (QByteArrayList{"/budgets/", "/analytics/summary", "/transactions/", "/analytics/summary"}));
        QCOMPARE(m_server->received().at(2).method, QByteArray("POST"));
        QCOMPARE(m_server->received().at(3).method, QByteArray("GET"));
        // The spy outlives the form; a count of zero shows that the form did not announce the save
        // before it was destroyed.
        QCOMPARE(saved.count(), 0);
    }

    // The journal on the dashboard and its bell learn of every save and deletion.
    void savesAndDeletionsRefreshTheJournal_data() {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("save") << false;
        QTest::newRow("deletion") << true;
    }

    void savesAndDeletionsRefreshTheJournal() {
        QFETCH(bool, deletion);
        const Transaction record = storedRecord(
            R"({"id":9,"designation":"Salaire","date":"2024-03-05T14:07:00","amount":10,"transaction_type":"entree"})");
        const auto form = open(twoBudgets, deletion ? QVariant::fromValue(record) : QVariant(), "income");
        // Tied to its path, so the budgets read, which may arrive before or after it, cannot take
        // this reply.
        m_server->enqueueFor("/history/", ScriptedReply::json(200, R"({"items":[],"next":null})"));
        QueryWatch journal(m_providers->queries()->historyListProvider());
        QTRY_COMPARE(m_server->received().size(), 2);
        // Fetches are counted by path instead of position, because the reads that follow a save
        // arrive in no fixed order.
        const auto journalFetches = [this] { return m_server->receivedPaths().count("/history/"); };
        QCOMPARE(journalFetches(), 1);

        // The only reply not tied to a path, left for the POST or the DELETE; those for the
        // refreshes after it are queued by path.
        m_server->enqueue(ScriptedReply::json(deletion ? 204 : 201, deletion ? "" : "{}"));
        m_server->enqueueFor("/history/", ScriptedReply::json(200, R"({"items":[],"next":null})"));
        m_server->enqueueFor("/budgets/", ScriptedReply::json(200, twoBudgets));
        if (deletion) {
            form->remove();
        } else {
            form->setCategory(QStringLiteral("Salaire"));
            form->setAmount(QStringLiteral("10"));
            form->submit();
        }
        // Only the deletion asks first; the save of a new record goes straight out.
        if (deletion)
            QVERIFY(answerConfirmation(true));
        QTRY_COMPARE(journalFetches(), 2);
    }

    void anIncomeIsNeverUnforeseen() {
        const auto form = open();
        QTRY_VERIFY(form->showsBudgetChoice());
        form->chooseBudget(2);
        QVERIFY(form->isImprevu());
        // Switching to income clears the mark, and with it the duty to give an observation.
        form->setIncome(true);
        QVERIFY(!form->isImprevu());
        QCOMPARE(form->noteHelper(), QStringLiteral("Observation optionnelle"));
        // Going back to expense does not bring "Imprévu" back: the user has to choose again.
        form->setIncome(false);
        QVERIFY(form->showsBudgetChoice());
        QVERIFY(!form->showsImprevuLabel());
        QCOMPARE(form->budgetChoice(), -1);
    }

    // An expense is never saved without a label while the budgets cannot be chosen from.
    void budgetsNotReady_data() {
        // Both rows expect a refused save, with the message on a different field: the budget while
        // the list is loading, the label once loading has failed and the free field has taken
        // over.
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("budgetMessage");
        QTest::addColumn<QString>("categoryMessage");
        QTest::newRow("still loading: the save waits with a message")
            << false << QStringLiteral("Budgets en cours de chargement…") << QString();
        QTest::newRow("failed: the label is typed") << true << QString() << QStringLiteral("Requis");
    }

    void budgetsNotReady() {
        QFETCH(bool, failing);
        QFETCH(QString, budgetMessage);
        QFETCH(QString, categoryMessage);
        ScriptedReply budgets =
            ScriptedReply::json(failing ? 500 : 200, failing ? R"({"detail":"down"})" : "[]");
        // Holding the reply keeps the budgets in the loading state for as long as the test needs
        // it.
        budgets.held = !failing;
        m_server->enqueue(budgets);
        // Built by hand because open() can only queue an immediate 200 reply. No type is set, so
        // this also relies on the form starting as a new expense.
        auto form = std::make_unique<TransactionForm>();
        form->setRepository(m_providers->transactions());
        form->setQueries(m_providers->queries());
        form->setDialogs(m_providers->dialogs());
        form->setProfile(m_providers->profile());
        if (failing)
            QTRY_VERIFY(form->manualEntry());
        else
            QTRY_COMPARE(m_server->heldCount(), 1);
        QCOMPARE(form->showsFreeLabel(), failing);
        form->setAmount(QStringLiteral("10"));
        form->submit();
        QCOMPARE(form->budgetMessage(), budgetMessage);
        QCOMPARE(form->categoryMessage(), categoryMessage);
        QVERIFY(!form->busy());
        // The budgets read is the only request: the refused save sent nothing.
        QCOMPARE(m_server->received().size(), 1);
        // The form goes before the held reply is released, so the late budgets do not reach it.
        form.reset();
        m_server->release();
    }

    void pickingADayKeepsTheTimeAndTheTimeCanBeTyped() {
        const Transaction record = storedRecord(
            R"({"id":17,"designation":"Eau","observation":"","date":"2024-03-05T14:07:09.123456Z",)"
            R"("amount":1500,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->showsBudgetChoice());
        // Only the day changes. The field shows 14:07, but the 09.123456 seconds behind it must
        // survive.
        form->setDay(QDate(2024, 3, 7));
        QCOMPARE(form->dateText(), QStringLiteral("2024-03-07"));
        QCOMPARE(form->timeText(), QStringLiteral("14:07"));
        // The time as shown is kept to the microsecond.
        QCOMPARE(form->chosenDate()->toString(), QStringLiteral("2024-03-07T14:07:09.123456Z"));
        // A typed time replaces the whole time of day: seconds and fraction return to zero, while
        // the chosen day and the zone mark stay.
        form->setTimeText(QStringLiteral("9:30"));
        QCOMPARE(form->chosenDate()->toString(), QStringLiteral("2024-03-07T09:30:00.000Z"));
        form->setTimeText(QStringLiteral("9h30"));
        // Text that is not a time leaves no date at all, rather than the last valid one, so
        // callers must test chosenDate() before they use it.
        QVERIFY(!form->chosenDate());
    }
};

// Supplies a main() that creates the application object and runs the private slots, with init()
// and cleanup() around every data row. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestTransactionForm)
#include "tst_transaction_form.moc"
