/*
 * Drives bank statement imports end to end: files written to a temporary folder are picked in the
 * app's file dialog and followed through the preview into the ledger of a running server. The
 * set-up prepares the server, a signed-in account, one budget and the files; the tests then click
 * items by object name and compare the screen with what the repositories return. Server and window
 * are shared by the whole run, and Qt Test runs the slots in declaration order, so each test
 * starts from the ledger the previous one left: three rows stored, the same three found again,
 * then undone.
 */
#include "app_window.h"
#include "features/import/csv_mapping.h"
#include "features/import/import_flow.h"
#include "features/transactions/transactions_list.h"
#include "journey.h"
#include "server_process.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the plugin of the QML module when it is linked statically; nothing else here refers to
// it, so the linker could otherwise drop it.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// An OFX 1 statement of three rows dated this month: two payments at a fuel station, one of them
// under the name of the user's budget, and a salary.
QByteArray ofxStatement(const QDate& day) {
    // OFX writes dates without separators: 5 March 2026 becomes 20260305.
    const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // The empty line ends the header block and the OFX body starts after it. The closing balance
    // agrees with the rows: 2000.00 - 45.00 - 20.00 = 1935.00. The FITID values T1 to T3 stay the
    // same on each call, as a bank's own identifiers would.
    return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
           "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
           "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>" +
           date +
           "<LANGUAGE>FRA</SONRS></SIGNONMSGSRSV1>\n"
           "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
           "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30004<BRANCHID>00001<ACCTID>0001234567"
           "<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>" +
           date + "<DTEND>" + date + "\n<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>" + date +
           "<TRNAMT>-45.00<FITID>T1<NAME>CB SHELL LYON</STMTTRN>\n"
           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>" +
           date +
           "<TRNAMT>-20.00<FITID>T2<NAME>Carburant</STMTTRN>\n"
           "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>" +
           date +
           "<TRNAMT>2000.00<FITID>T3<NAME>VIREMENT SALAIRE</STMTTRN>\n"
           "</BANKTRANLIST><LEDGERBAL><BALAMT>1935.00<DTASOF>" +
           date + "</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// A CSV whose columns carry no names the reader knows: the user maps them.
QByteArray csvStatement(const QDate& day) {
    // Day first, to go with the date format the mapping test selects.
    const QByteArray date = day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    // The semicolon separates the columns because the amounts use the comma as decimal sign: -3,50
    // is one field.
    return "A;B;C\n" + date + ";CB BOULANGERIE;-3,50\n" + date + ";CB PHARMACIE;-12,00\n";
}
} // namespace

// A signed-in user against the real reference server imports bank statements through the
// transactions screen: the preview, the rows and budgets after it, the same file found already there,
// the undo from the notice and from the journal, and a file that is no statement.
class TestImportJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Holds the statement files, apart from the folder handed to the server's start.
    QTemporaryDir m_files;
    ServerProcess m_server;
    // Declared after the server, so that it is also destroyed first if the run ends without
    // cleanupTestCase.
    std::unique_ptr<AppWindow> m_app;

    // The item pointer becomes a bool: false when visibleItem finds nothing. It does not wait, so
    // callers wrap it in a wait wherever the screen is still changing.
    bool shown(const QString& objectName) const { return m_app->visibleItem(objectName); }

    // Null when no such object exists or it has another type. The callers use the result directly,
    // so the transactions screen must be open.
    TransactionsList* list() const {
        return qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
    }

    ImportFlow* flow() const {
        return qobject_cast<ImportFlow*>(m_app->object(QStringLiteral("importFlow")));
    }

    // A failed check here returns from this helper only: the test is marked as failed, but the
    // caller goes on to its next statement. The file is closed, and so flushed, when the helper
    // returns.
    void write(const QString& name, const QByteArray& content) {
        QFile file(m_files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // "Importer", then the file in the file dialog.
    bool chooseFile(const QString& name) {
        // False as soon as one step fails or times out, so a caller needs a single QVERIFY. The
        // transactions screen must be showing, since the button is looked up there.
        if (!click(*m_app, QStringLiteral("importButton")) ||
            !QTest::qWaitFor([this] { return shown("importFileDialog"); }))
            return false;
        // Sets the folder on the dialog's object instead of walking through folders by clicks. The
        // entries appear later, hence the wait for the one named after the file.
        m_app->object(QStringLiteral("importLocation"))
            ->setProperty("folder", QUrl::fromLocalFile(m_files.path()));
        return QTest::qWaitFor([&] { return shown("importEntry_" + name); }) &&
               click(*m_app, QStringLiteral("importEntry_") + name);
    }

    // The texts of every visible item named `objectName`: a view keeps its delegates in no fixed order.
    QStringList shownTexts(const QString& objectName) const {
        // Walks the item tree with an explicit stack, starting at the window's content item. The
        // order of the result follows that stack and not the screen, so callers should test for
        // membership, not position.
        QStringList texts;
        QList<QQuickItem*> pending{m_app->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            // An item's visibility in Qt Quick includes that of its parents, so skipping a hidden
            // item with its whole subtree loses no visible text.
            if (!item->isVisible())
                continue;
            // An item of that name without a text property adds an empty string.
            if (item->objectName() == objectName)
                texts.append(item->property("text").toString());
            pending += item->childItems();
        }
        return texts;
    }

    // Waits up to 15 seconds instead of the default five.
    bool previewShown() {
        return QTest::qWaitFor([this] { return shown("importPreviewDialog"); }, 15000);
    }

    // Asks the server anew on each call. The result is -1 both when the request fails and when no
    // budget has that name, so neither case can pass for an expected 0.
    double used(const QString& budget) {
        const auto budgets = resultOf(m_app->providers().budgetsRepository().list());
        if (budgets.failed())
            return -1;
        for (const Budget& model : *budgets.value)
            if (model.name() == budget)
                return model.used();
        return -1;
    }

    // The records in the ledger: -1 when they do not fit one window.
    int stored() {
        // A non-empty next means that more than the 500 requested rows exist. A failed request
        // gives -1 too, so a check for an empty ledger cannot succeed by mistake.
        const auto all = resultOf(m_app->providers().transactionsRepository().window({}, {}, 500));
        return all.failed() || !all.value->next.isEmpty() ? -1 : int(all.value->rows.size());
    }

    // The window in the light and the dark appearance.
    void screenshots(const QString& name) {
        // Moves the pointer into the corner, so that no hover effect from the last click shows in
        // the pictures.
        QTest::mouseMove(m_app->window(), QPoint(4, 4));
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            m_app->screenshot(QStringLiteral("%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"));
        }
        // The following steps start from the light appearance again.
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

private slots:
    // The order matters: the server must run before the app gets its address, the stored session
    // must be restored before the account is used, and the budget can only be created once signed
    // in.
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_files.isValid());
        m_app = AppWindow::pastIntroduction(m_server.baseUrl().toString());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        AuthHolder& auth = *m_app->providers().auth();
        QVERIFY(!resultOf(auth.registerAccount("soa@example.org", "correct horse", "€", "Soa", "Rabe",
                                               "register-soa"))
                     .failed());
        // A request that did not fail is not enough: the value that login returns must be true as
        // well.
        QVERIFY(*resultOf(auth.login("soa@example.org", "correct horse")).value);
        QVERIFY(!resultOf(m_app->providers().budgetsRepository().create("Carburant", "Mois", "mois", 300, 1,
                                                                        300, "carburant"))
                     .failed());
        // Read once, so that both files carry the same day even when the run crosses midnight.
        const QDate today = QDate::currentDate();
        write(QStringLiteral("releve.ofx"), ofxStatement(today));
        write(QStringLiteral("comptes.csv"), csvStatement(today));
        // No part of either date exceeds 12, so 01/02 and 03/04 can each be read day first or
        // month first.
        write(QStringLiteral("ambigu.qif"), "!Type:Bank\nD01/02/2026\nT-7.50\nPCB KIOSQUE\n^\n"
                                            "D03/04/2026\nT-2.00\nPCB KIOSQUE\n^\n");
        // 31/31/2024 is a date in neither order, and it stands on the second line of the file,
        // which the error message has to name.
        write(QStringLiteral("casse.qif"), "!Type:Bank\nD31/31/2024\nT-12.00\nPCB SHELL\n^\n");
        // The size that the screenshot names promise.
        m_app->window()->resize(800, 600);
        m_app->router().go(QStringLiteral("/transactions"));
        // The empty state shows that the screen has loaded and the ledger holds nothing before the
        // first import.
        QTRY_VERIFY_WITH_TIMEOUT(shown("transactionsEmpty"), 15000);
    }

    // Qt Test calls this after each test function, so a non-empty report fails the function that
    // has just run.
    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    // The window goes first, so that nothing in the app still calls the server while it stops.
    void cleanupTestCase() {
        m_app.reset();
        m_server.stop();
    }

    // The preview shows every row checked, the budget its name matches, and a rule made from a choice;
    // the import stores them, the budget counts them, and the notice offers to undo it.
    void importsThroughThePreview() {
        QVERIFY(chooseFile(QStringLiteral("releve.ofx")));
        QVERIFY(previewShown());
        ImportPreviewModel* preview = flow()->preview();
        QCOMPARE(preview->rowCount(), 3);
        QCOMPARE(preview->checkedCount(), 3);
        QCOMPARE(preview->duplicateCount(), 0);
        QCOMPARE(m_app->visibleItem(QStringLiteral("importAccept"))->property("text").toString(),
                 QStringLiteral("Importer 3 transactions"));
        // Row 1 is the payment named Carburant, and index 1 is the budget of that name: the match
        // is there before any choice is made.
        QCOMPARE(preview->data(preview->index(1), ImportPreviewModel::BudgetIndexRole).toInt(), 1);
        // Row 0 is CB SHELL LYON. Giving it the budget by hand yields a rule on SHELL alone,
        // without the CB prefix or the town.
        preview->chooseBudget(0, 1);
        QCOMPARE(preview->ruleTexts(),
                 QStringList{QStringLiteral("Les libellés contenant « SHELL » → Carburant")});
        QTRY_VERIFY(shown("importRule_0"));
        screenshots(QStringLiteral("import-preview-800x600"));

        QVERIFY(click(*m_app, QStringLiteral("importAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("importPreviewDialog"), 15000);
        QTRY_VERIFY(shown("undoButton"));
        QCOMPARE(shownText(*m_app, QStringLiteral("undoNoticeText")),
                 QStringLiteral("3 transactions importées"));
        // The list refreshes after the dialog has closed, so its rows are waited for before the
        // server is asked.
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 3, 15000);
        screenshots(QStringLiteral("import-done"));
        QCOMPARE(stored(), 3);
        // The two payments add up: 45.00 + 20.00 = 65.00. The salary does not count towards the
        // budget.
        QCOMPARE(used(QStringLiteral("Carburant")), 65.0);
        // A payment with a budget is stored under the budget's name, while the salary, which has
        // none, keeps its label. Sorting makes the comparison independent of the order of the
        // list.
        QStringList designations;
        for (const TransactionRow& row : list()->shownRows())
            designations.append(row.record.category());
        designations.sort();
        QCOMPARE(designations, (QStringList{QStringLiteral("Carburant"), QStringLiteral("Carburant"),
                                            QStringLiteral("VIREMENT SALAIRE")}));
    }

    // The same file again: every row found already there, nothing to import.
    void theSameFileAgainImportsNothing() {
        QVERIFY(chooseFile(QStringLiteral("releve.ofx")));
        QVERIFY(previewShown());
        ImportPreviewModel* preview = flow()->preview();
        // Waited for, because the checks below hold only once all three rows are recognised.
        QTRY_COMPARE(preview->duplicateCount(), 3);
        QCOMPARE(preview->checkedCount(), 0);
        QVERIFY(shown("duplicateMark"));
        // With no row checked there is nothing to accept, so the dialog can only be cancelled.
        QVERIFY(!m_app->visibleItem(QStringLiteral("importAccept"))->isEnabled());
        QVERIFY(click(*m_app, QStringLiteral("importCancel")));
        QTRY_VERIFY(!shown("importPreviewDialog"));
        QCOMPARE(stored(), 3);
    }

    // Imports nothing itself: it relies on the notice raised by importsThroughThePreview, which
    // must still be offered after the cancelled second import.
    void undoFromTheNotice() {
        QTRY_VERIFY(shown("undoButton"));
        QVERIFY(click(*m_app, QStringLiteral("undoButton")));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(*m_app, QStringLiteral("undoNoticeText")),
                                  QStringLiteral("Import annulé"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 0, 15000);
        QCOMPARE(stored(), 0);
        // Undoing also gives the budget back its amount: from 65 to 0.
        QCOMPARE(used(QStringLiteral("Carburant")), 0.0);
    }

    // A CSV of an unknown layout goes through the mapping step; the import is then undone from its
    // journal entry, which then offers nothing more.
    void csvMappedThenUndoneFromTheJournal() {
        QVERIFY(chooseFile(QStringLiteral("comptes.csv")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("csvMappingDialog"), 15000);
        auto* mapping = qvariant_cast<CsvMapping*>(
            m_app->object(QStringLiteral("csvMappingDialog"))->property("mapping"));
        // The cast gives null if the dialog holds no mapping, and the setters below need a real
        // object.
        QVERIFY(mapping);
        // Skips the line A;B;C. The columns count from 1 here: date in A, label in B, amount in C.
        // The decimal comma makes -3,50 read as three and a half.
        mapping->setHeaderRows(1);
        mapping->setDateColumn(1);
        mapping->setLabelColumn(2);
        mapping->setAmountColumn(3);
        mapping->setDateFormatIndex(0);
        mapping->setDecimalComma(true);
        QTRY_VERIFY(shown("csvSample_1"));
        screenshots(QStringLiteral("import-csv-mapping-800x600"));
        QVERIFY(click(*m_app, QStringLiteral("csvMappingAccept")));
        QVERIFY(previewShown());
        QCOMPARE(flow()->preview()->checkedCount(), 2);
        QVERIFY(click(*m_app, QStringLiteral("importAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("importPreviewDialog"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 2, 15000);

        // Pushed on top of the transactions screen, so that the pop below returns to it and its
        // list can be checked again.
        m_app->router().push(QStringLiteral("/history"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("undoImportButton"), 15000);
        QVERIFY(shownTexts(QStringLiteral("journalDescription"))
                    .contains(QStringLiteral("Import de 2 transactions depuis comptes.csv")));
        screenshots(QStringLiteral("import-journal"));
        QVERIFY(click(*m_app, QStringLiteral("undoImportButton")));
        QTRY_VERIFY(shown("confirmDialog"));
        QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(
            shownTexts(QStringLiteral("journalLabel")).contains(QStringLiteral("Annul. Import")), 15000);
        // The OFX import was undone earlier, so once this one is undone too no entry may offer the
        // button.
        QTRY_VERIFY(!shown("undoImportButton"));
        // The entry stays in the journal and its description gains the word annulé. On failure the
        // message prints all the descriptions found.
        QTRY_VERIFY2(shownTexts(QStringLiteral("journalDescription"))
                         .contains(QStringLiteral("Import de 2 transactions depuis comptes.csv annulé")),
                     qPrintable(shownTexts(QStringLiteral("journalDescription")).join(u'\n')));
        QCOMPARE(stored(), 0);
        m_app->router().pop();
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 0, 15000);

        // The layout is remembered: the same file goes straight to the preview.
        QVERIFY(chooseFile(QStringLiteral("comptes.csv")));
        // If the mapping were asked for again, the preview would not open and this wait would run
        // out.
        QVERIFY(previewShown());
        QVERIFY(click(*m_app, QStringLiteral("importCancel")));
        QTRY_VERIFY(!shown("importPreviewDialog"));
    }

    // Dates that read both ways: the user says how the bank writes them.
    void qifDateOrderAsked() {
        QVERIFY(chooseFile(QStringLiteral("ambigu.qif")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("importDateOrderDialog"), 15000);
        QVERIFY(click(*m_app, QStringLiteral("dateOrderMonthFirst")));
        QVERIFY(previewShown());
        ImportPreviewModel* preview = flow()->preview();
        QCOMPARE(preview->rowCount(), 2);
        // Month first turns 01/02/2026 into 2 January and 03/04/2026 into 4 March; the preview
        // writes both day first, as 02/01/2026 and 04/03/2026.
        QCOMPARE(preview->data(preview->index(0), ImportPreviewModel::DateTextRole).toString(),
                 QStringLiteral("02/01/2026"));
        QCOMPARE(preview->data(preview->index(1), ImportPreviewModel::DateTextRole).toString(),
                 QStringLiteral("04/03/2026"));
        QVERIFY(click(*m_app, QStringLiteral("importCancel")));
        QTRY_VERIFY(!shown("importPreviewDialog"));
        QCOMPARE(stored(), 0);
    }

    void aBadFileIsToldAndStoresNothing() {
        QVERIFY(chooseFile(QStringLiteral("casse.qif")));
        QTRY_VERIFY_WITH_TIMEOUT(shown("noticeText"), 15000);
        QVERIFY2(shownText(*m_app, QStringLiteral("noticeText")).startsWith(QStringLiteral("Ligne 2 ")),
                 qPrintable(shownText(*m_app, QStringLiteral("noticeText"))));
        QVERIFY(!shown("importPreviewDialog"));
        QCOMPARE(stored(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestImportJourney)
#include "tst_import_journey.moc"
