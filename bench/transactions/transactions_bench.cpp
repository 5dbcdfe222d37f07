// Two figures of the transactions list against the reference server:
//   load <base-url> <token> <runs>: from opening the list ("Tout") to its first rows shown, then one
//     change of period to the new period's rows (each run starts afresh);
//   save <base-url> <token> <runs>: with the list open ("Tout"), from a save of a record dated before all
//     others to the list showing it as its first row, with its balance.
#include "features/transactions/transactions_list.h"
#include "features/transactions/transactions_repository.h"
#include "net/http_client.h"
#include "query/query_registry.h"
#include "session/token_storage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QUuid>
#include <algorithm>
#include <cstdio>

namespace {
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

std::shared_ptr<HttpClient> signedInClient(const QString& baseUrl, const QString& token) {
    QCoro::waitFor(TokenStorage().saveToken(token));
    return HttpClient::create(HttpClientConfig{baseUrl});
}

// Runs the event loop until the list has rows and a total, or an error.
double untilShown(TransactionsList& list, const std::function<void()>& change) {
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    bool rows = false;
    bool total = false;
    const auto check = [&] {
        if ((rows && total) || !list.error().isEmpty())
            loop.quit();
    };
    QObject::connect(&list, &TransactionsList::stateChanged, &loop, [&] {
        rows = list.hasRows();
        check();
    });
    QObject::connect(&list, &TransactionsList::totalChanged, &loop, [&] {
        total = true;
        check();
    });
    change();
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

int load(const QString& baseUrl, const QString& token, int runs) {
    const std::shared_ptr<HttpClient> client = signedInClient(baseUrl, token);
    TransactionsRepository repository([client] { return client; });
    QList<double> opening;
    QList<double> changing;
    for (int run = 0; run < runs; ++run) {
        TransactionsList list;
        list.setPeriod(int(TxPeriod::All));
        opening.append(untilShown(list, [&] { list.setTransactions(&repository); }));
        changing.append(untilShown(list, [&] { list.setPeriod(int(TxPeriod::ThisYear)); }));
        if (!list.error().isEmpty()) {
            std::fprintf(stderr, "load: %s\n", qPrintable(list.error()));
            return 1;
        }
    }
    std::printf("load: first rows in %.1f ms at the median of %d runs (min %.1f ms); a change of period "
                "%.1f ms\n",
                median(opening), runs, *std::min_element(opening.cbegin(), opening.cend()), median(changing));
    return 0;
}

int save(const QString& baseUrl, const QString& token, int runs) {
    const std::shared_ptr<HttpClient> client = signedInClient(baseUrl, token);
    TransactionsRepository repository([client] { return client; });
    // No screen watches a query here: a save only tells the list, as the forms do.
    QueryRegistry queries({});
    TransactionsList list;
    list.setQueries(&queries);
    list.setPeriod(int(TxPeriod::All));
    untilShown(list, [&] { list.setTransactions(&repository); });
    QList<double> saving;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Each earlier than every record, the last one saved included.
        const QDateTime when(QDate(2000, 1, 1).addDays(-run), QTime(8, 0));
        const std::optional<Transaction> saved = QCoro::waitFor(repository.create(
            QStringLiteral("Banc %1").arg(run), {}, IsoDateTime(when, 0), 10.0, TransactionType::Expense,
            false, QUuid::createUuid().toByteArray(QUuid::WithoutBraces)));
        if (!saved) {
            std::fprintf(stderr, "save: no record in the answer\n");
            return 1;
        }
        QEventLoop loop;
        const auto shown = [&] {
            return !list.shownRows().isEmpty() && list.shownRows().first().record.id() == saved->id();
        };
        // The refetched rows reach the table as row changes.
        const auto check = [&] {
            if (shown() || !list.error().isEmpty())
                loop.quit();
        };
        QAbstractItemModel* table = list.rows();
        QObject::connect(&list, &TransactionsList::stateChanged, &loop, check);
        QObject::connect(table, &QAbstractItemModel::rowsInserted, &loop, check);
        QObject::connect(table, &QAbstractItemModel::dataChanged, &loop, check);
        QObject::connect(table, &QAbstractItemModel::modelReset, &loop, check);
        queries.transactionSaved();
        if (!shown())
            loop.exec();
        if (!list.error().isEmpty()) {
            std::fprintf(stderr, "save: %s\n", qPrintable(list.error()));
            return 1;
        }
        saving.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf(
        "save: the new row shown %.1f ms after the save began, at the median of %d runs (min %.1f ms)\n",
        median(saving), runs, *std::min_element(saving.cbegin(), saving.cend()));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("load"))
        return load(args.at(2), args.at(3), args.at(4).toInt());
    if (args.size() == 5 && args.at(1) == QLatin1String("save"))
        return save(args.at(2), args.at(3), args.at(4).toInt());
    std::fprintf(stderr, "usage: %s load|save <base-url> <token> <runs>\n", argv[0]);
    return 2;
}
