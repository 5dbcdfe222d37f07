#include "features/budgets/budgets_repository.h"
#include "features/import/import_flow.h"
#include "features/import/imports_repository.h"
#include "net/http_client.h"
#include "test_server.h"
#include "ui/dialog_host.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A QIF statement of `rows` payments, one more than a batch holds, on days that read one way only.
QByteArray qifStatement(int rows) {
    QByteArray text = "!Type:Bank\n";
    for (int row = 0; row < rows; ++row)
        text += "D31/12/2025\nT-1.00\nPCB KIOSQUE " + QByteArray::number(row) + "\n^\n";
    return text;
}

const QByteArray importStarted =
    R"({"import":{"id":7,"source":"releve.qif","count":1000,"created_at":"2026-12-16T10:00:00.000Z"},"items":[]})";
} // namespace

// The sending of an import against a scripted server: a sending cut short, by a refusal or by the
// user, takes back the batches already stored, as a whole, and nothing else.
class TestImportFlow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::shared_ptr<HttpClient> m_client;
    QTemporaryDir m_files;
    DialogHost m_dialogs;

    HttpClientSource clients() {
        return [this] { return m_client; };
    }

    QByteArrayList batchesAndUndos() const {
        QByteArrayList paths;
        for (const ReceivedRequest& request : m_server->received())
            if (request.path == "/transactions/batch" || request.path.startsWith("/imports/"))
                paths.append(request.method + ' ' + request.path);
        return paths;
    }

    // The flow with the statement read and its preview open.
    bool previewing(ImportFlow& flow, ImportsRepository& imports, BudgetsRepository& budgets) {
        flow.setDialogs(&m_dialogs);
        flow.setImports(&imports);
        flow.setBudgets(&budgets);
        const QString path = m_files.filePath(QStringLiteral("releve.qif"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(qifStatement(1001)) < 0)
            return false;
        file.close();
        flow.importFile(QUrl::fromLocalFile(path));
        return QTest::qWaitFor([&] { return flow.stage() == ImportFlow::Stage::Previewing; }, 15000) &&
               flow.preview()->checkedCount() == 1001;
    }

private slots:
    void init() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
        m_client = HttpClient::create(HttpClientConfig{m_server->url()});
        m_server->route("GET", "/budgets/", ScriptedReply::json(200, "[]"));
        m_server->route("POST", "/transactions/import-check",
                        ScriptedReply::json(200, R"({"duplicates":[]})"));
        m_server->route("DELETE", "/imports/7", ScriptedReply::json(200, R"({"id":7,"removed":1000})"));
    }

    void cleanup() {
        m_client.reset();
        m_server.reset();
    }

    void aRefusedBatchUndoesTheImport() {
        m_server->enqueueFor("/transactions/batch", ScriptedReply::json(201, importStarted));
        m_server->enqueueFor("/transactions/batch",
                             ScriptedReply::json(422, R"({"detail":"transactions[0].amount: invalid"})"));
        ImportsRepository imports(clients());
        BudgetsRepository budgets(clients());
        ImportFlow flow;
        QVERIFY(previewing(flow, imports, budgets));

        flow.send();
        QTRY_VERIFY_WITH_TIMEOUT(!flow.error().isEmpty(), 15000);
        QCOMPARE(flow.stage(), ImportFlow::Stage::Previewing);
        QVERIFY2(flow.error().endsWith(QStringLiteral("Aucune transaction n'a été importée.")),
                 qPrintable(flow.error()));
        QCOMPARE(batchesAndUndos(), (QByteArrayList{"POST /transactions/batch", "POST /transactions/batch",
                                                    "DELETE /imports/7"}));
        // The second batch joins the import the first one started.
        QVERIFY(m_server->received().at(m_server->received().size() - 2).body.contains("\"import\":7"));
    }

    // The first batch unanswered, and its repeats too: the server may have stored it, and no import id
    // came back to undo it by, so the error does not say that nothing was stored.
    void anUnansweredFirstBatchIsNotReportedAsNothingStored() {
        ScriptedReply lost;
        lost.closeWithoutReply = true;
        // One for each attempt: the first, the transport's resend on its kept-alive connection, the
        // client's repeat, and one to spare.
        for (int attempt = 0; attempt < 4; ++attempt)
            m_server->enqueueFor("/transactions/batch", lost);
        ImportsRepository imports(clients());
        BudgetsRepository budgets(clients());
        ImportFlow flow;
        QVERIFY(previewing(flow, imports, budgets));

        flow.send();
        QTRY_VERIFY_WITH_TIMEOUT(!flow.error().isEmpty(), 15000);
        QVERIFY2(!flow.error().contains(QStringLiteral("Aucune transaction")), qPrintable(flow.error()));
        QVERIFY2(flow.error().contains(QStringLiteral("historique")), qPrintable(flow.error()));
        // Every attempt (the transport's resend, the client's repeat) was the first batch under its one
        // key, and there was no import to undo.
        QSet<QByteArray> keys;
        for (const ReceivedRequest& request : m_server->received()) {
            QVERIFY(!request.path.startsWith("/imports/"));
            if (request.path == "/transactions/batch")
                keys.insert(request.header("Idempotency-Key"));
        }
        QCOMPARE(keys.size(), 1);
    }

    void cancellingWhileSendingUndoesTheImport() {
        ScriptedReply held = ScriptedReply::json(201, importStarted);
        held.held = true;
        m_server->enqueueFor("/transactions/batch", held);
        ImportsRepository imports(clients());
        BudgetsRepository budgets(clients());
        ImportFlow flow;
        QVERIFY(previewing(flow, imports, budgets));
        QSignalSpy finished(&flow, &ImportFlow::finished);

        flow.send();
        QTRY_COMPARE(batchesAndUndos().size(), 1);
        flow.cancel();
        QCOMPARE(flow.stage(), ImportFlow::Stage::Cancelling);
        m_server->release();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QCOMPARE(flow.stage(), ImportFlow::Stage::Idle);
        QVERIFY(flow.error().isEmpty());
        QCOMPARE(batchesAndUndos(), (QByteArrayList{"POST /transactions/batch", "DELETE /imports/7"}));
    }
};

QTEST_MAIN(TestImportFlow)
#include "tst_import_flow.moc"
