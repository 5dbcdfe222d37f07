/*
 * Drives the app's real window through one long journey while a server process answers it. The
 * setup starts the server, loads the window, signs an account in and creates one budget; the
 * single test function then works on the rows its own earlier steps left, so those steps can't be
 * reordered. Clicks and typing go through the window, while results are read from the list model
 * behind the screen. Saves and reloads finish later than the click that causes them, hence the
 * retrying checks.
 */
#include "app_window.h"
#include "features/transactions/transactions_list.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// A signed-in user against the real reference server records an income and an expense against a
// budget through the transaction dialog, sees the balance, edits, deletes and exports.
class TestTransactionsJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    // Null until initTestCase fills it, and the helpers below dereference it unchecked.
    std::unique_ptr<AppWindow> m_app;

    bool shown(const QString& objectName) const { return m_app->visibleItem(objectName); }

    // Looked up again on each call; the cast gives null if the object is absent or of another
    // type, so call it once the transactions screen is up.
    TransactionsList* list() const {
        return qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
    }

    // Opens the dialog with this button, fills it through `fill`, saves and waits until it is gone.
    bool addThroughTheDialog(const QString& button, const std::function<bool()>& fill) {
        // The chain stops at the first step that fails, so `fill` never types into a dialog that
        // didn't open. The dialog closing doesn't mean the list has reloaded: callers wait for the
        // rows themselves.
        return click(*m_app, button) && QTest::qWaitFor([this] { return shown("transactionFormDialog"); }) &&
               fill() && click(*m_app, QStringLiteral("saveButton")) &&
               QTest::qWaitFor([this] { return !shown("transactionFormDialog"); }, 15000);
    }

    // Answers the shared confirmation with its confirming button.
    bool confirm() {
        // Returns right after the click, so callers wait for the dialog to go.
        return QTest::qWaitFor([this] { return shown("confirmAccept"); }) &&
               click(*m_app, QStringLiteral("confirmAccept"));
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The window needs the address of a running server, so this follows startAfresh.
        m_app = AppWindow::pastIntroduction(m_server.baseUrl().toString());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        AuthHolder& auth = *m_app->providers().auth();
        QVERIFY(!resultOf(auth.registerAccount("lala@example.org", "correct horse", "Ar", "Lala", "Rabe",
                                               "register-lala"))
                     .failed());
        QVERIFY(*resultOf(auth.login("lala@example.org", "correct horse")).value);
        // The only budget, and so the first entry, budgetField_0, when the expense picks one.
        QVERIFY(!resultOf(m_app->providers().budgetsRepository().create("Alimentation", "Mois", "mois", 30000,
                                                                        1, 30000, "alimentation"))
                     .failed());
    }

    // Behind the validating proxy, the test's requests and replies must match the OpenAPI document.
    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        // The window goes first, while its server is still running.
        m_app.reset();
        m_server.stop();
    }

    void addEditDeleteAndExport() {
        m_app->router().go(QStringLiteral("/transactions"));
        // Starting from an empty ledger is what makes the exact counts and balances below hold.
        QTRY_VERIFY_WITH_TIMEOUT(shown("transactionsEmpty"), 15000);

        QVERIFY(addThroughTheDialog(QStringLiteral("incomeButton"), [this] {
            return typeInto(*m_app, QStringLiteral("labelField"), QStringLiteral("Salaire")) &&
                   typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("5000"));
        }));
        QVERIFY(addThroughTheDialog(QStringLiteral("expenseButton"), [this] {
            // The entries show only once the field is clicked. No label is typed: the row is
            // expected to take the budget's name.
            return QTest::qWaitFor([this] { return shown("budgetField"); }) &&
                   click(*m_app, QStringLiteral("budgetField")) &&
                   QTest::qWaitFor([this] { return shown("budgetField_0"); }) &&
                   click(*m_app, QStringLiteral("budgetField_0")) &&
                   typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("1500"));
        }));
        // Waiting for both rows first keeps at(0) and at(1) in range. The second balance is 5000 -
        // 1500 = 3500.
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 2, 15000);
        QCOMPARE(list()->shownRows().at(0).record.category(), QStringLiteral("Salaire"));
        QCOMPARE(list()->shownRows().at(1).record.category(), QStringLiteral("Alimentation"));
        QCOMPARE(list()->shownRows().at(1).balance, 3500.0);
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("3\u202F500 Ar"));

        // The income is the first row: raise it to 6 000, confirmed.
        QVERIFY(click(*m_app, QStringLiteral("editButton")));
        QTRY_VERIFY(shown("transactionFormDialog"));
        QCOMPARE(shownText(*m_app, QStringLiteral("amountField")), QStringLiteral("5000.0"));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("6000")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        // Saving an edit asks for confirmation, which adding doesn't, so addThroughTheDialog can't
        // be used here.
        QVERIFY(confirm());
        QTRY_VERIFY_WITH_TIMEOUT(!shown("transactionFormDialog"), 15000);
        // 6000 - 1500 = 4500, which also shows that the typed amount replaced the old one.
        QTRY_COMPARE_WITH_TIMEOUT(list()->totalText(), QString::fromUtf8("4\u202F500 Ar"), 15000);

        // Delete it: only the expense is left, and the balance goes below zero.
        QVERIFY(click(*m_app, QStringLiteral("editButton")));
        QTRY_VERIFY(shown("deleteButton"));
        QVERIFY(click(*m_app, QStringLiteral("deleteButton")));
        QVERIFY(confirm());
        QTRY_VERIFY_WITH_TIMEOUT(!shown("transactionFormDialog"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 1, 15000);
        // Without the income the sum is 0 - 1500.
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("-1\u202F500 Ar"));
        QVERIFY(list()->totalNegative());

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("transactions.csv"));
        // The spy must exist before the export starts, or an early signal would be missed.
        QSignalSpy finished(list()->exporter(), &TransactionExportJob::finished);
        QVERIFY(
            QCoro::waitFor(list()->exportTo(QUrl::fromLocalFile(path), TransactionExportJob::Format::Csv)));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header and the one remaining row; the empty piece after a final line break is skipped.
        QCOMPARE(lines.size(), 2);
        // Amount and balance are equal because this is the only row. The cells before and after
        // this stretch are left unchecked.
        QVERIFY2(lines.at(1).contains(QStringLiteral(";Sortie;Alimentation;-1500,00;-1500,00;non;")),
                 qPrintable(lines.at(1)));
    }
};

QTEST_MAIN(TestTransactionsJourney)
#include "tst_transactions_journey.moc"
