// Two figures of the transactions list:
//   load <base-url> <token> <runs>: from watching every transaction to the table filled, against the
//     reference server (each run starts with an empty cache);
//   filter <records> <changes>: the time one change of period or category takes to recompute the
//     balance, the filter and the total over that many records, and the memory they hold.
#include "features/transactions/transactions_list.h"
#include "features/transactions/transactions_repository.h"
#include "services/http/http_client.h"
#include "services/storage/token_storage.h"
#include "state/query_registry.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
template <typename T> QCoro::Task<T> none() {
    co_return T{};
}

QueryRegistry::Fetchers fetchers(std::function<QCoro::Task<QList<TransactionModel>>()> all) {
    return {
        .transactionsPage = [](int) { return none<QList<TransactionModel>>(); },
        .transactionsAll = std::move(all),
        .budgets = [] { return none<QList<BudgetModel>>(); },
        .summary = [] { return none<AnalyticsSummary>(); },
        .historyPage = {},
        .newHistoryEntries = {},
        .monthExpenses = {},
        .monthUnforeseen = {},
    };
}

// Resident memory of this process, in kB.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

int load(const QString& baseUrl, const QString& token, int runs) {
    QCoro::waitFor(TokenStorage().saveToken(token));
    const std::shared_ptr<HttpClient> client = HttpClient::create(HttpClientConfig{baseUrl});
    TransactionsRepository repository([client] { return client; });
    QList<double> times;
    qsizetype rows = 0;
    for (int run = 0; run < runs; ++run) {
        QueryRegistry queries(fetchers([&repository] { return repository.fetchAll(); }));
        TransactionsList list;
        list.setPeriod(int(TxPeriod::All));
        QElapsedTimer timer;
        timer.start();
        list.setQueries(&queries);
        QEventLoop loop;
        QObject::connect(&list, &TransactionsList::stateChanged, &loop, [&] {
            if (list.rows()->rowCount() > 0 || !list.error().isEmpty())
                loop.quit();
        });
        loop.exec();
        times.append(timer.nsecsElapsed() / 1e6);
        rows = list.rows()->rowCount();
        if (!list.error().isEmpty()) {
            std::fprintf(stderr, "load: %s\n", qPrintable(list.error()));
            return 1;
        }
    }
    std::printf("load: %lld rows, median %.1f ms over %d runs (min %.1f ms)\n", qlonglong(rows),
                median(times), runs, *std::min_element(times.cbegin(), times.cend()));
    return rows > 0 ? 0 : 1;
}

int filter(int count, int changes) {
    QList<TransactionModel> records;
    records.reserve(count);
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList labels{"Alimentation", "Loyer",   "Transport", "Eau",
                             "Électricité",  "Salaire", "Santé",     "Loisirs"};
    for (int i = 0; i < count; ++i) {
        const QDateTime date = now.addSecs(-qint64(i) * 3 * 3600);
        records.append(TransactionModel(QString::number(i), labels.at(i % labels.size()),
                                        QStringLiteral("Note %1").arg(i), IsoDateTime(date), 1000.0 + i % 977,
                                        i % 5 == 0 ? TransactionType::Income : TransactionType::Expense,
                                        i % 13 == 0));
    }
    QueryRegistry empty(fetchers([] { return none<QList<TransactionModel>>(); }));
    const long before = [&] {
        TransactionsList list;
        list.setQueries(&empty);
        QCoreApplication::processEvents();
        return residentKb();
    }();
    QueryRegistry queries(
        fetchers([records]() -> QCoro::Task<QList<TransactionModel>> { co_return records; }));
    TransactionsList list;
    list.setQueries(&queries);
    QCoreApplication::processEvents();
    const long after = residentKb();

    QList<double> times;
    for (int change = 0; change < changes; ++change) {
        QElapsedTimer timer;
        timer.start();
        if (change % 2 == 0)
            list.setPeriod((list.period() + 1) % 5);
        else
            list.chooseCategory(change % 4 == 1 ? 0 : 1 + change % labels.size());
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("filter: %d records, %d changes, median %.2f ms, max %.2f ms; %ld kB more resident than "
                "an empty list\n",
                count, changes, median(times), *std::max_element(times.cbegin(), times.cend()),
                after - before);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("load"))
        return load(args.at(2), args.at(3), args.at(4).toInt());
    if (args.size() == 4 && args.at(1) == QLatin1String("filter"))
        return filter(args.at(2).toInt(), args.at(3).toInt());
    std::fprintf(stderr, "usage: %s load <base-url> <token> <runs> | filter <records> <changes>\n", argv[0]);
    return 2;
}
