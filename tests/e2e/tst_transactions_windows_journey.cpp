#include "api_client.h"
#include "app_window.h"
#include "fault_proxy.h"
#include "features/transactions/transactions_list.h"
#include "format/currency_formatter.h"
#include "journey.h"
#include "server_process.h"
#include "ui_actions.h"

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
constexpr int seeded = 250;

// Every third record an income, the others expenses, each of its own amount.
bool isIncome(int index) {
    return index % 3 == 0;
}
double signedAmount(int index) {
    return isIncome(index) ? 1000.0 + index : -(index + 1.0);
}
} // namespace

// A ledger larger than one window, seeded through the real reference server: the transactions screen
// reads the first window and the summary, the next windows as the table scrolls, and after a save the
// summary and the rows it holds, never the whole ledger. Requests are counted by a proxy in front of
// the server.
class TestTransactionsWindowsJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    FaultProxy m_proxy;
    std::unique_ptr<AppWindow> m_app;
    std::unique_ptr<ApiClient> m_other;

    bool shown(const QString& objectName) const { return m_app->visibleItem(objectName); }

    TransactionsList* list() const {
        return qobject_cast<TransactionsList*>(m_app->object(QStringLiteral("transactionsList")));
    }

    int windowsRead() const { return m_proxy.answered("GET", "/transactions/?from="); }
    int summariesRead() const { return m_proxy.answered("GET", "/transactions/summary?"); }

    bool scrollToTheEnd() {
        return QMetaObject::invokeMethod(m_app->object(QStringLiteral("transactionTable")),
                                         "positionViewAtEnd");
    }

    // The running sum of the first `count` records seeded.
    static double runningSum(int count) {
        double sum = 0.0;
        for (int index = 0; index < count; ++index)
            sum += signedAmount(index);
        return sum;
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_proxy.listen(m_server.baseUrl()));
        m_other = std::make_unique<ApiClient>(m_server.baseUrl());
        QVERIFY(m_other->signUp(QStringLiteral("soa@example.org"), QStringLiteral("correct horse")));
        // One record an hour up to now: all of them inside "3 derniers mois", oldest first by index.
        const QDateTime first = QDateTime::currentDateTime().addSecs(-3600LL * seeded);
        for (int index = 0; index < seeded; ++index) {
            const Reply created = m_other->post(
                QStringLiteral("/transactions/"),
                transactionBody(QStringLiteral("Achat %1").arg(index), std::abs(signedAmount(index)),
                                clientDate(first.addSecs(3600LL * index)),
                                isIncome(index) ? QStringLiteral("entree") : QStringLiteral("sortie")));
            QCOMPARE(created.status, 201);
        }

        m_app = AppWindow::pastIntroduction(m_proxy.baseUrl().toString());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        QVERIFY(*resultOf(m_app->providers().auth()->login("soa@example.org", "correct horse")).value);
    }

    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_server.stop();
    }

    // The first rows come from one window and one summary; scrolling reads the next windows until the
    // end; every balance and the total are the ledger's.
    void windowsAsTheTableScrolls() {
        m_app->router().go(QStringLiteral("/transactions"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("transactionRow_0"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(summariesRead(), 1, 15000);
        QCOMPARE(list()->shownRows().size(), 100);
        QCOMPARE(windowsRead(), 1);
        // The walk of pages of 20 would have asked for the second one by now.
        QCOMPARE(m_proxy.answered("GET", "/transactions/?skip=20"), 0);

        // The export reads the filter's windows, not the rows the table holds.
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("transactions.csv"));
        QSignalSpy finished(list()->exporter(), &TransactionExportJob::finished);
        QVERIFY(
            QCoro::waitFor(list()->exportTo(QUrl::fromLocalFile(path), TransactionExportJob::Format::Csv)));
        QTRY_COMPARE(finished.count(), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(),
                 1 + seeded);
        QCOMPARE(list()->shownRows().size(), 100);
        QCOMPARE(summariesRead(), 2); // the export's count of rows

        const int windowsBefore = windowsRead();
        QVERIFY(scrollToTheEnd());
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), 200, 15000);
        QCOMPARE(windowsRead(), windowsBefore + 1);
        QVERIFY(scrollToTheEnd());
        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), seeded, 15000);
        QCOMPARE(windowsRead(), windowsBefore + 2);
        QVERIFY(scrollToTheEnd());
        QTRY_VERIFY(shown("totalCell"));
        QCOMPARE(windowsRead(), windowsBefore + 2);
        QCOMPARE(summariesRead(), 2);

        const QList<TransactionRow> rows = list()->shownRows();
        double sum = 0.0;
        for (int index = 0; index < seeded; ++index) {
            QCOMPARE(rows.at(index).record.category(), QStringLiteral("Achat %1").arg(index));
            sum += signedAmount(index);
            QCOMPARE(rows.at(index).balance, sum);
        }

        // The total is the summary of the screen's filter, which here holds the whole ledger.
        QUrlQuery filter;
        const QDateTime now = QDateTime::currentDateTime();
        filter.addQueryItem(
            QStringLiteral("from"),
            QDate(now.date().year(), now.date().month(), 1).addMonths(-2).toString(Qt::ISODate));
        const Reply summary = m_other->get(QStringLiteral("/transactions/summary?") + filter.toString());
        QCOMPARE(summary.status, 200);
        QCOMPARE(summary.object().value("net").toDouble(), runningSum(seeded));
        QCOMPARE(list()->totalText(), CurrencyFormatter::format(QStringLiteral("Ar"), runningSum(seeded)));
    }

    // An export reads the filter's windows one after another as its writer takes them, and writes
    // every row once, in the list's order, with its balance.
    void anExportReadsWindowAfterWindow() {
        TransactionExportJob job;
        ExportFeed feed(job, 100);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("transactions.csv"));
        QSignalSpy finished(&job, &TransactionExportJob::finished);
        const int windowsBefore = windowsRead();
        QVERIFY(job.start(QUrl::fromLocalFile(path), TransactionExportJob::Format::Csv, seeded));
        feed.start(m_app->providers().transactions(),
                   {{QStringLiteral("from"), QStringLiteral("2000-01-01T00:00:00")}});
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(windowsRead(), windowsBefore + 3);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + seeded);
        for (int index = 0; index < seeded; ++index) {
            const QStringList cells = lines.at(1 + index).split(u';');
            QCOMPARE(cells.at(3), QStringLiteral("Achat %1").arg(index));
            QCOMPARE(cells.at(5), QString::number(runningSum(index + 1), 'f', 2).replace(u'.', u','));
        }
    }

    // A save reads the summary and the rows the table holds again, in one request here, and the new row
    // shows at the end with its balance.
    void aSaveReadsTheSummaryAndTheLoadedRows() {
        const int windowsBefore = windowsRead();
        const int summariesBefore = summariesRead();
        const int pagesBefore = m_proxy.answered("GET", "/transactions/?skip=");
        QVERIFY(click(*m_app, QStringLiteral("incomeButton")));
        QTRY_VERIFY(shown("transactionFormDialog"));
        QVERIFY(typeInto(*m_app, QStringLiteral("labelField"), QStringLiteral("Prime")));
        QVERIFY(typeInto(*m_app, QStringLiteral("amountField"), QStringLiteral("700")));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown("transactionFormDialog"), 15000);

        QTRY_COMPARE_WITH_TIMEOUT(list()->shownRows().size(), seeded + 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(summariesRead(), summariesBefore + 1, 15000);
        QCOMPARE(windowsRead(), windowsBefore + 1);
        QCOMPARE(m_proxy.answered("GET", "/transactions/?skip="), pagesBefore);
        const TransactionRow added = list()->shownRows().last();
        QCOMPARE(added.record.category(), QStringLiteral("Prime"));
        QCOMPARE(added.balance, runningSum(seeded) + 700);
        QTRY_COMPARE(list()->totalText(),
                     CurrencyFormatter::format(QStringLiteral("Ar"), runningSum(seeded) + 700));
    }
};

QTEST_MAIN(TestTransactionsWindowsJourney)
#include "tst_transactions_windows_journey.moc"
