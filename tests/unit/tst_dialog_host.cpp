/*
 * Drives DialogHost as a list model in which each shown dialog is a row with a component URL, an
 * arguments map and a request number. Passing that number to finish() gives the result to whoever
 * opened the dialog: show() returns the number itself, while open() and confirm() return a task
 * that ends with the result. Rows may go later than results arrive, so the tests poll the row
 * count and ask isOpen() for the immediate state. The last test joins an AppRouter to the host
 * through RouteDialogs and checks that ending either side ends the other.
 */
#include "prefs/prefs_holder.h"
#include "router/app_router.h"
#include "router/route_dialogs.h"
#include "task_outcome.h"
#include "ui/dialog_host.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The dialog host hands each dialog's result back to whoever opened it; the router's dialog
// locations open and close through it.
class TestDialogHost : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void confirmationIsYesOnlyForTheConfirmingChoice_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirming button") << QVariant(true) << true;
        QTest::newRow("Annuler") << QVariant(false) << false;
        QTest::newRow("Escape or a click outside") << QVariant() << false;
        // QVariant::toBool() would turn the text "yes" into true, so this row fails if the answer
        // is merely converted instead of being required to be a real true.
        QTest::newRow("anything else") << QVariant(QStringLiteral("yes")) << false;
    }

    void confirmationIsYesOnlyForTheConfirmingChoice() {
        QFETCH(QVariant, answer);
        DialogHost host;
        // The task runs up to its first wait inside this call, so the row can be examined before
        // anything is awaited.
        QCoro::Task<bool> asked = host.confirm(QStringLiteral("Déconnexion"), QStringLiteral("Sûr ?"),
                                               QStringLiteral("Déconnexion"));
        QCOMPARE(host.rowCount(), 1);
        const QModelIndex row = host.index(0);
        QCOMPARE(host.data(row, DialogHost::ComponentRole).toUrl(), DialogHost::confirmDialog);
        QCOMPARE(host.data(row, DialogHost::ArgumentsRole).toMap().value("confirmLabel").toString(),
                 QStringLiteral("Déconnexion"));

        host.finish(host.data(row, DialogHost::RequestRole).toInt(), answer);
        QTEST(valueOf(std::move(asked)), "confirmed");
        QTRY_COMPARE(host.rowCount(), 0);
    }

    void eachDialogGetsItsOwnResult() {
        DialogHost host;
        const int first = host.show(QUrl(QStringLiteral("qrc:/a.qml")));
        QCoro::Task<QVariant> second = host.open(QUrl(QStringLiteral("qrc:/b.qml")));
        // open() hands back a task and no number, so the request is read from row 1, behind the
        // dialog shown first.
        const int secondRequest = host.data(host.index(1), DialogHost::RequestRole).toInt();
        QSignalSpy finished(&host, &DialogHost::finished);

        host.finish(first, 1);
        host.finish(secondRequest, 2);
        // A number that is already finished must be ignored: the waiter keeps 2, not 3, and the
        // signal count stays at 2.
        host.finish(secondRequest, 3);
        QCOMPARE(valueOf(std::move(second)), QVariant(2));
        QCOMPARE(finished.count(), 2);
        QVERIFY(!host.isOpen(first));
    }

    void aWaiterResumesWithNoResultWhenTheHostGoes() {
        auto host = std::make_unique<DialogHost>();
        bool ended = false;
        // Starts out valid, so that an invalid value at the end proves the waiter was resumed and
        // assigned an empty result.
        QVariant result(QStringLiteral("unset"));
        // A coroutine lambda reaches its captures through the lambda object, so it is named here
        // to stay alive while the task is suspended.
        const auto wait = [&](QCoro::Task<QVariant> task) -> QCoro::Task<> {
            result = co_await std::move(task);
            ended = true;
        };
        QCoro::Task<> waiting = wait(host->open(QUrl(QStringLiteral("qrc:/a.qml"))));
        host.reset();
        QTRY_VERIFY(ended);
        QVERIFY(!result.isValid());
    }

    void escapeOrAClickOutsideAsksBeforeDroppingChanges_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QVariant>("discard");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing changed: closes at once") << false << QVariant() << true;
        QTest::newRow("changed, Abandonner") << true << QVariant(true) << true;
        QTest::newRow("changed, Annuler") << true << QVariant(false) << false;
        // Only an explicit true drops the form; leaving the question unanswered counts as keeping
        // the changes.
        QTest::newRow("changed, question dismissed") << true << QVariant() << false;
    }

    void escapeOrAClickOutsideAsksBeforeDroppingChanges() {
        QFETCH(bool, modified);
        QFETCH(QVariant, discard);
        QFETCH(bool, closed);
        DialogHost host;
        const int request = host.show(QUrl(QStringLiteral("qrc:/form.qml")));

        host.dismiss(request, modified);
        if (modified) {
            QCOMPARE(host.rowCount(), 2);
            // The question is stacked as row 1 above the form, which stays open in row 0 until the
            // answer.
            const QModelIndex question = host.index(1);
            QCOMPARE(host.data(question, DialogHost::ArgumentsRole).toMap().value("title").toString(),
                     QStringLiteral("Abandonner les modifications ?"));
            // A second press while the question is shown is not the form's.
            host.dismiss(request, modified);
            QCOMPARE(host.rowCount(), 2);
            host.finish(host.data(question, DialogHost::RequestRole).toInt(), discard);
        }
        // The question's row goes, and the form's with it when it was dropped.
        QTRY_COMPARE(host.rowCount(), closed ? 0 : 1);
        QCOMPARE(host.isOpen(request), !closed);
    }

    void aRouteDialogOpensOverTheScreenAndItsEndPopsTheLocation() {
        PrefsHolder prefs(std::make_unique<PreferenceStore>(m_dir.filePath("prefs.ini")));
        prefs.setOnboardingSeen();
        AppRouter router(prefs);
        router.setAuthenticated(true);
        DialogHost host;
        RouteDialogs routeDialogs(router, host);

        router.go(QStringLiteral("/transactions"));
        router.push(QStringLiteral("/transactions/add?type=income"));
        QCOMPARE(host.rowCount(), 1);
        QCOMPARE(host.data(host.index(0), DialogHost::ArgumentsRole).toMap().value("initialType").toString(),
                 QStringLiteral("income"));

        // An empty result is enough: the end of the dialog, whatever it returned, takes the router
        // back to the location below.
        host.finish(host.data(host.index(0), DialogHost::RequestRole).toInt(), {});
        QCOMPARE(router.location(), QStringLiteral("/transactions"));

        router.push(QStringLiteral("/transactions/add?type=expense"));
        // The first dialog's row may still be in the model here, so the new one is taken from the
        // end.
        const int request = host.data(host.index(host.rowCount() - 1), DialogHost::RequestRole).toInt();
        // The opposite direction: leaving the location closes its dialog without anyone calling
        // finish().
        router.pop();
        QVERIFY(!host.isOpen(request));
        QCOMPARE(router.location(), QStringLiteral("/transactions"));
    }
};

QTEST_GUILESS_MAIN(TestDialogHost)
#include "tst_dialog_host.moc"
