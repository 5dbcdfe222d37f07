#include "features/transactions/transaction_form.h"
#include "root/providers.h"
#include "state/query_watch.h"
#include "task_result.h"
#include "test_files.h"
#include "test_server.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray twoBudgets =
    R"([{"id":1,"name":"Eau","limit":30000},{"id":2,"name":"Loyer","limit":500000}])";

TransactionModel storedRecord(const QByteArray& json) {
    return TransactionModel::fromJson(QJsonDocument::fromJson(json).object());
}
} // namespace

// The transaction dialog's form, built with the application's own objects against a scripted
// loopback server: which label field shows, what is checked, and exactly what is sent.
class TestTransactionForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<Providers> m_providers;

    // A form as the dialog builds it; the budgets reply is the first request it makes.
    std::unique_ptr<TransactionForm> open(const QByteArray& budgets = twoBudgets,
                                          const QVariant& transaction = {},
                                          const QString& initialType = QStringLiteral("expense")) {
        m_server->enqueue(ScriptedReply::json(200, budgets));
        auto form = std::make_unique<TransactionForm>();
        form->setRepository(m_providers->transactions());
        form->setQueries(m_providers->queries());
        form->setDialogs(m_providers->dialogs());
        form->setAuth(m_providers->auth());
        form->setTransaction(transaction);
        form->setInitialType(initialType);
        return form;
    }

    // Answers the confirmation on top: true for the confirming button, false for "Annuler".
    bool answerConfirmation(bool yes) {
        DialogHost& dialogs = *m_providers->dialogs();
        if (!QTest::qWaitFor([&dialogs] { return dialogs.rowCount() > 0; }))
            return false;
        const QModelIndex top = dialogs.index(dialogs.rowCount() - 1);
        if (top.data(DialogHost::ArgumentsRole).toMap().value("title").toString().isEmpty())
            return false;
        dialogs.finish(top.data(DialogHost::RequestRole).toInt(), yes);
        return true;
    }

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
    void initTestCase() { loadEnvText(m_dir, "API_BASE_URL=http://127.0.0.1:9/unused\n"); }

    void init() {
        QFile::remove(m_dir.filePath("prefs.ini"));
        QVERIFY(!resultOf(TokenStorage().deleteToken()).failed());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        auto store = std::make_unique<PreferenceStore>(m_dir.filePath("prefs.ini"));
        store->writeText("apiBaseUrlOverride", m_server->url());
        m_providers = std::make_unique<Providers>(std::move(store));
        QTRY_VERIFY(m_providers->auth()->isRestored());
    }

    void cleanup() {
        m_providers.reset();
        m_server.reset();
    }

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
        QTRY_VERIFY(form->budgets()->hasData());
        QCoreApplication::processEvents();
        if (choose >= 0)
            form->chooseBudget(choose);
        QCOMPARE(form->showsFreeLabel(), shown == "free");
        QCOMPARE(form->showsBudgetChoice(), shown.startsWith("budgets"));
        QCOMPARE(form->showsImprevuLabel(), shown == "budgets+imprevu");
        QCOMPARE(form->manualEntry(), initialType == "expense" && shown == "free");
        if (shown.startsWith("budgets"))
            QCOMPARE(form->budgetChoices(), (QStringList{"Eau", "Loyer", "Imprévu"}));
    }

    void manualEntryBothWays() {
        const auto form = open();
        QTRY_VERIFY(form->showsBudgetChoice());

        form->chooseBudget(1);
        QCOMPARE(form->category(), QStringLiteral("Loyer"));
        form->enterManually();
        QVERIFY(form->showsFreeLabel());
        QCOMPARE(form->category(), QString());

        form->chooseFromBudgets();
        QVERIFY(form->showsBudgetChoice());
        QCOMPARE(form->budgetChoice(), -1);

        form->enterManually();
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

    void validation_data() {
        QTest::addColumn<QString>("initialType");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("messages"); // category, budget, amount, note

        QTest::newRow("empty income") << "income" << -1 << ""
                                      << ""
                                      << "" << QStringList{"Requis", "", "Nombre valide requis", ""};
        QTest::newRow("blanks are not empty") << "income" << -1 << "  "
                                              << " 12.5 "
                                              << "" << QStringList{"", "", "", ""};
        QTest::newRow("decimal comma") << "income" << -1 << "Salaire"
                                       << "12,5"
                                       << "" << QStringList{"", "", "Nombre valide requis", ""};
        QTest::newRow("zero and negative pass") << "income" << -1 << "Salaire"
                                                << "-0"
                                                << "" << QStringList{"", "", "", ""};
        QTest::newRow("no budget chosen") << "expense" << -1 << ""
                                          << "10"
                                          << "" << QStringList{"", "Requis", "", ""};
        QTest::newRow("unforeseen without description nor observation")
            << "expense" << 2 << ""
            << "10"
            << "" << QStringList{"Requis", "", "", "Observation requise pour les imprévus"};
        const QString tooLarge =
            QStringLiteral("Montant trop grand (au plus 999\u00a0999\u00a0999\u00a0999\u00a0999)");
        QTest::newRow("largest amount the server keeps") << "income" << -1 << "Prime"
                                                         << "999999999999999"
                                                         << "" << QStringList{"", "", "", ""};
        QTest::newRow("amount the server refuses") << "income" << -1 << "Prime"
                                                   << "1e15"
                                                   << "" << QStringList{"", "", tooLarge, ""};
        QTest::newRow("negative amount the server refuses") << "income" << -1 << "Prime"
                                                            << "-1000000000000000"
                                                            << "" << QStringList{"", "", tooLarge, ""};
        QTest::newRow("unforeseen complete") << "expense" << 2 << "Pneu crevé"
                                             << "10"
                                             << "Route" << QStringList{"", "", "", ""};
    }

    void validation() {
        QFETCH(QString, initialType);
        QFETCH(int, choose);
        QFETCH(QString, category);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QStringList, messages);

        const auto form = open(twoBudgets, {}, initialType);
        QTRY_VERIFY(form->budgets()->hasData());
        if (choose >= 0)
            form->chooseBudget(choose);
        form->setCategory(category);
        form->setAmount(amount);
        form->setNote(note);
        QCOMPARE(form->validate(), messages == QStringList(4));
        QCOMPARE((QStringList{form->categoryMessage(), form->budgetMessage(), form->amountMessage(),
                              form->noteMessage()}),
                 messages);
    }

    void newUnforeseenExpenseSendsTrimmedValuesThenRefreshesInOrder() {
        const auto form = open();
        QTRY_VERIFY(form->showsBudgetChoice());
        // What the screens watch, so that the refresh after the save is seen.
        m_server->enqueue(ScriptedReply::json(200, "[]"));
        m_server->enqueue(ScriptedReply::json(200, "[]"));
        QueryWatch all(m_providers->queries()->transactionsAllProvider());
        QueryWatch firstPage(m_providers->queries()->transactionsProvider(1));
        QTRY_COMPARE(m_server->received().size(), 3);

        form->chooseBudget(2);
        form->setCategory(QStringLiteral("  Pneu crevé "));
        form->setNote(QStringLiteral(" Sur la route "));
        form->setAmount(QStringLiteral(" 12.5 "));
        form->setDay(QDate(2024, 3, 5));
        QCOMPARE(form->dateText(), QStringLiteral("2024-03-05 00:00"));
        QSignalSpy saved(form.get(), &TransactionForm::succeeded);
        form->submit();
        QVERIFY(form->busy() && !form->removing());
        QTRY_COMPARE(saved.count(), 1);

        QCOMPARE(m_server->received().at(3).method, QByteArray("POST"));
        QCOMPARE(m_server->received().at(3).path, QByteArray("/transactions/"));
        QCOMPARE(m_server->received().at(3).body,
                 QByteArray(R"({"designation":"Pneu crevé","observation":"Sur la route",)"
                            R"("date":"2024-03-05T00:00:00.000","amount":12.5,"transaction_type":"sortie",)"
                            R"("isImprevu":true})"));
        // Page 1, all transactions, then the budgets: the watched queries, in that order.
        QTRY_COMPARE(m_server->received().size(), 7);
        QCOMPARE(m_server->receivedPaths().mid(4),
                 (QByteArrayList{"/transactions/", "/transactions/", "/budgets/"}));
        QCOMPARE(m_server->received().at(4).query, QByteArray("skip=0&limit=20"));
        QVERIFY(!form->busy());
    }

    void editAsksFirstAndSendsTheDateBackUnchanged() {
        const TransactionModel record = storedRecord(
            R"({"id":17,"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.123456Z",)"
            R"("amount":1500,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->showsBudgetChoice());
        QCOMPARE(form->title(), QStringLiteral("Modifier transaction"));
        QCOMPARE(form->saveLabel(), QStringLiteral("MODIFIER"));
        QCOMPARE(form->amount(), QStringLiteral("1500.0"));
        QCOMPARE(form->dateText(), QStringLiteral("2024-03-05 14:07"));
        QCOMPARE(form->budgetChoice(), 0);

        form->submit();
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Confirmer la modification"));
        QVERIFY(answerConfirmation(false));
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
        QCOMPARE(put.body,
                 QByteArray(R"({"designation":"Eau","observation":"","date":"2024-03-05T14:07:00.123456Z",)"
                            R"("amount":2000.0,"transaction_type":"sortie","isImprevu":false})"));
    }

    void editOfALabelThatIsNoBudgetChoosesNothing() {
        const TransactionModel record = storedRecord(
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
        QTest::newRow("already gone") << 404 << "Refusé par le serveur : Transaction introuvable";
    }

    void deletion() {
        QFETCH(int, status);
        QFETCH(QString, error);

        const TransactionModel record = storedRecord(
            R"({"id":9,"designation":"Eau","date":"2024-03-05T14:07:00","amount":5,"transaction_type":"sortie"})");
        const auto form = open(twoBudgets, QVariant::fromValue(record));
        QTRY_VERIFY(form->budgets()->hasData());
        QSignalSpy removed(form.get(), &TransactionForm::removed);

        form->remove();
        QTRY_COMPARE(topDialogTitle(), QStringLiteral("Confirmer la suppression"));
        m_server->enqueue(
            ScriptedReply::json(status, status == 204 ? "" : R"({"detail":"Transaction introuvable"})"));
        QVERIFY(answerConfirmation(true));
        QTRY_VERIFY(removed.count() == 1 || !form->error().isEmpty());
        QVERIFY(!form->busy());
        QCOMPARE(m_server->received().at(1).method, QByteArray("DELETE"));
        QCOMPARE(m_server->received().at(1).path, QByteArray("/transactions/9"));
        QVERIFY(!form->busy());
        QCOMPARE(removed.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(form->error(), error);
    }

    void aFormClosedDuringItsSaveChangesNothingAfterwards() {
        auto form = open(twoBudgets, {}, QStringLiteral("income"));
        QueryWatch all(m_providers->queries()->transactionsAllProvider());
        QTRY_COMPARE(m_server->received().size(), 2);
        form->setCategory(QStringLiteral("Salaire"));
        form->setAmount(QStringLiteral("100"));
        ScriptedReply held = ScriptedReply::json(201, "{}");
        held.held = true;
        m_server->enqueue(held);
        form->submit();
        QTRY_COMPARE(m_server->heldCount(), 1);

        form.reset();
        m_server->release();
        // A later request on the same client lands after the held answer.
        m_server->enqueue(ScriptedReply::json(200, "[]"));
        QVERIFY(!resultOf(m_providers->transactionsRepository().list(2)).failed());
        // No refresh of the lists: the list fetched once, when it was first watched.
        QCOMPARE(m_server->receivedPaths(),
                 (QByteArrayList{"/budgets/", "/transactions/", "/transactions/", "/transactions/"}));
        QCOMPARE(m_server->received().last().query, QByteArray("skip=20&limit=20"));
    }
};

QTEST_MAIN(TestTransactionForm)
#include "tst_transaction_form.moc"
