/*
 * Checks both ways back from a deletion, the undo notice and the trash screen, and the final
 * erasing of a record. The setup creates two transactions and a budget through the repositories;
 * the tests then click in the window and compare the screen models, the visible rows and fresh
 * repository reads. The two test functions share one window and one ledger: the second starts on
 * the transactions screen, with both rows, as the first leaves it. Deleting goes through a helper
 * that finds the top row by its position on screen.
 */
#include "app_window.h"
#include "features/transactions/transactions_list.h"
#include "features/trash/trash_screen_model.h"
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

// A signed-in user against the real reference server deletes a transaction and takes it back from the
// notice, then restores and erases deleted records from the trash screen reached from the settings.
class TestTrashJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    // Declared after the server and the data folder, so it is destroyed before them even if
    // cleanupTestCase hasn't reset it.
    std::unique_ptr<AppWindow> m_app;

    // False both for an item that doesn't exist and for one that is hidden, so its negation serves
    // to wait for a dialog to close.
    bool shown(const QString& objectName) const { return m_app->visibleItem(objectName); }

    TransactionsList* list() const {
        return qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
    }

    // Null if the object is absent or of another type. The test calls it only once the trash
    // screen shows.
    TrashScreenModel* trash() const {
        return qobject_cast<TrashScreenModel*>(m_app->object(QStringLiteral("trashModel")));
    }

    bool confirm() {
        return QTest::qWaitFor([this] { return shown("confirmAccept"); }) &&
               click(*m_app, QStringLiteral("confirmAccept"));
    }

    // The pencil of the top row of the table: the views keep their delegates in no fixed order.
    QQuickItem* topEditButton() const {
        // Walks the item tree with a stack and keeps the visible pencil with the smallest y.
        // Returns null if there is none.
        QQuickItem* top = nullptr;
        QList<QQuickItem*> pending{m_app->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            // Skips the children too, as they are never added to the stack.
            if (!item->isVisible())
                continue;
            // Each item's own y is relative to its parent, so rows can only be compared in scene
            // coordinates.
            if (item->objectName() == QStringLiteral("editButton") &&
                (!top || item->mapToScene({}).y() < top->mapToScene({}).y()))
                top = item;
            pending += item->childItems();
        }
        return top;
    }

    // Deletes the top row of the transactions screen through its dialog.
    bool deleteFirstTransaction() {
        // Lets pending layout finish first; otherwise the positions read below could be out of
        // date and the click land elsewhere.
        QQuickTest::qWaitForPolish(m_app->window());
        QQuickItem* edit = topEditButton();
        if (!edit) {
            // Callers only see false, so the warnings tell which step stopped.
            qWarning("no pencil on the table");
            return false;
        }
        // Each row's pencil has the same object name, so the click aims at the centre of the item
        // found rather than going by name.
        QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                          edit->mapToScene(QPointF(edit->width() / 2, edit->height() / 2)).toPoint());
        if (!QTest::qWaitFor([this] { return shown("deleteButton"); })) {
            qWarning("no dialog");
            return false;
        }
        // The dialog closes only after the confirmation is accepted. The table may still be
        // reloading at that point, so callers wait for the row count.
        return click(*m_app, QStringLiteral("deleteButton")) && confirm() &&
               QTest::qWaitFor([this] { return !shown("transactionFormDialog"); }, 15000);
    }

    // The window in the light and the dark appearance.
    void screenshots(const QString& name) {
        // Moves the pointer to a corner, so that no control just clicked is pictured as hovered.
        QTest::mouseMove(m_app->window(), QPoint(4, 4));
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            // Each call gives two pictures, for example "undo-notice-light" and
            // "undo-notice-dark".
            m_app->screenshot(QStringLiteral("%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"));
        }
        // Ends in light whatever the mode was before the call.
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

    // Reads the name from the row on screen, not from the model. A row not shown yet gives an
    // empty string, so a retrying check can simply wait for it.
    QString rowName(int row) const {
        QQuickItem* item = m_app->visibleItem(QStringLiteral("trashRow_%1").arg(row));
        return item ? item->property("record").value<TrashItem>().name : QString();
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_app = AppWindow::pastIntroduction(m_server.baseUrl().toString());
        m_app->load();
        // Waits until the start-up restore of a session is over before registering and logging in.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        AuthHolder& auth = *m_app->providers().auth();
        QVERIFY(!resultOf(auth.registerAccount("soa@example.org", "correct horse", "Ar", "Soa", "Rabe",
                                               "register-soa"))
                     .failed());
        QVERIFY(*resultOf(auth.login("soa@example.org", "correct horse")).value);
        TransactionsRepository& transactions = m_app->providers().transactionsRepository();
        const QDate today = QDate::currentDate();
        // The times, 08:00 and 10:00, fix the order of the rows and so their balances: 5000, then
        // 5000 - 1200 = 3800.
        QVERIFY(!resultOf(transactions.create("Salaire", {}, IsoDateTime(QDateTime(today, QTime(8, 0))), 5000,
                                              TransactionType::Income, false, "salaire"))
                     .failed());
        QVERIFY(!resultOf(transactions.create("Pharmacie", {}, IsoDateTime(QDateTime(today, QTime(10, 0))),
                                              1200, TransactionType::Expense, false, "pharmacie"))
                     .failed());
        // Here only to be deleted later, so that the trash holds two kinds of record.
        QVERIFY(!resultOf(m_app->providers().budgetsRepository().create("Loyer", "Mois", "mois", 30000, 1,
                                                                        30000, "loyer"))
                     .failed());
    }

    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_server.stop();
    }

    // Must leave both transactions in place and the screen open, since the next function neither
    // creates rows nor navigates here. Qt Test runs the functions in the order they are declared.
    void undoBringsTheRowBackWithItsBalance() {
        m_app->router().go(QStringLiteral("/transactions"));
        // Oldest first: the income, then the expense after it.
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 2, 15000);
        QCOMPARE(list()->shownRows().at(0).record.category(), QStringLiteral("Salaire"));
        QCOMPARE(list()->shownRows().at(1).balance, 3800.0);

        QVERIFY(deleteFirstTransaction());
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 1, 15000);
        // Only the expense is left, so its balance falls from 3800 to 0 - 1200. It is retried
        // because the row count may be right before the balance is.
        QTRY_COMPARE(list()->shownRows().at(0).balance, -1200.0);
        QTRY_VERIFY(shown("undoButton"));
        QCOMPARE(shownText(*m_app, QStringLiteral("undoNoticeText")),
                 QStringLiteral("Transaction supprimée"));
        screenshots(QStringLiteral("undo-notice"));

        QVERIFY(click(*m_app, QStringLiteral("undoButton")));
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 2, 15000);
        QCOMPARE(list()->shownRows().at(0).record.category(), QStringLiteral("Salaire"));
        QCOMPARE(list()->shownRows().at(0).balance, 5000.0);
        QTRY_COMPARE(list()->shownRows().at(1).balance, 3800.0);
        QTRY_COMPARE(list()->totalText(), QString::fromUtf8("3\u202F800 Ar"));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("undoNoticeText")),
                     QStringLiteral("Transaction restaurée"));
        // Checked after the text has changed: until then the notice still offers the undo.
        QVERIFY(!shown("undoButton"));
    }

    void trashScreenRestoresAndErases() {
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 2, 15000);
        QVERIFY(deleteFirstTransaction());
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 1, 15000);
        const auto budgets = resultOf(m_app->providers().budgetsRepository().list());
        QVERIFY(!budgets.failed());
        // Removed after the transaction, which puts the budget at row 0 of the trash and the
        // transaction at row 1.
        QVERIFY(
            !resultOf(m_app->providers().budgetsRepository().remove(budgets.value->at(0).id(), 0)).failed());

        m_app->router().push(QStringLiteral("/settings"));
        QTRY_VERIFY(shown("trashRow"));
        QVERIFY(click(*m_app, QStringLiteral("trashRow")));
        QTRY_VERIFY(shown("trashScreen"));
        QTRY_COMPARE_WITH_TIMEOUT(trash()->items()->rowCount(), 2, 15000);
        // Newest deletion first: the budget, then the transaction.
        QTRY_COMPARE(rowName(0), QStringLiteral("Loyer"));
        QCOMPARE(rowName(1), QStringLiteral("Salaire"));
        QVERIFY(shownText(*m_app, QStringLiteral("trashDetails"))
                    .contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        screenshots(QStringLiteral("trash-screen"));

        // Restored: out of the trash, back in the ledger with its balance.
        QVERIFY(click(*m_app, QStringLiteral("restoreButton_1")));
        // The number in the button's name is the row. With row 1 gone the budget stays at row 0,
        // where eraseButton_0 expects it.
        QTRY_COMPARE_WITH_TIMEOUT(trash()->items()->rowCount(), 1, 15000);
        QCOMPARE(rowName(0), QStringLiteral("Loyer"));
        // Asks the repository directly, as the trash screen is now in front of the ledger.
        const auto back = resultOf(m_app->providers().transactionsRepository().window({}, {}, 100));
        QVERIFY(!back.failed());
        QCOMPARE(back.value->rows.size(), 2);

        // Erased for good, after the confirmation; "Annuler" there keeps it.
        QVERIFY(click(*m_app, QStringLiteral("eraseButton_0")));
        QTRY_VERIFY(shown("confirmDialog"));
        QVERIFY(click(*m_app, QStringLiteral("confirmCancel")));
        QTRY_VERIFY(!shown("confirmDialog"));
        // Cancelling must leave the record in place, and the second click below needs it there.
        QCOMPARE(trash()->items()->rowCount(), 1);
        QVERIFY(click(*m_app, QStringLiteral("eraseButton_0")));
        QVERIFY(confirm());
        QTRY_VERIFY_WITH_TIMEOUT(shown("trashEmpty"), 15000);
        // Reads the trash again through its own provider, so the result doesn't rest on the screen
        // alone.
        QVERIFY(!resultOf(m_app->providers().trash()->page({})).value->items.size());
        const auto gone = resultOf(m_app->providers().budgetsRepository().list());
        // An erased budget must not turn up again among the live ones.
        QVERIFY(gone.value->isEmpty());
    }
};

QTEST_MAIN(TestTrashJourney)
#include "tst_trash_journey.moc"
