#include "features/analytics/analytics_view_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

// Changes the period and the category of the analytics view model over and over, with 10,000
// transactions loaded, and reports how long each change took to recompute the trend bars and the
// unforeseen share (the lists the screen draws), against the budget of one frame (16 ms).
namespace {
constexpr int transactionCount = 10000;
constexpr int changes = 400;

QList<TransactionModel> transactions() {
    const QDateTime now = QDateTime::currentDateTime();
    QList<TransactionModel> records;
    records.reserve(transactionCount);
    for (int i = 0; i < transactionCount; ++i) {
        // Two years back, twenty labels, one expense in ten unforeseen, one record in four an income.
        const QDateTime when = now.addSecs(-qint64(i) * 6307);
        const bool income = i % 4 == 0;
        records.append(TransactionModel(QString::number(i), QStringLiteral("Catégorie %1").arg(i % 20),
                                        QString(), IsoDateTime(when), 1000.0 + i % 977,
                                        income ? TransactionType::Income : TransactionType::Expense,
                                        !income && i % 10 == 3));
    }
    return records;
}

// The queries fetch from memory: the benchmark times the screen's rules, not the network.
template <typename T> QCoro::Task<T> ready(T value) {
    co_return value;
}

double percentile(QList<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(fraction * double(values.size()))));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<TransactionModel> records = transactions();
    QueryRegistry queries({
        .transactionsPage = [](int) { return ready(QList<TransactionModel>()); },
        .transactionsAll = [records] { return ready(records); },
        .budgets = [] { return ready(QList<BudgetModel>()); },
        .summary =
            [] {
                return ready(AnalyticsSummary({3, 6, 4, 8, 5, 7, 9, 4, 6, 5, 7, 8}, 12500, 9200, {}));
            },
        .historyPage = {},
        .newHistoryEntries = {},
        .monthExpenses = {},
        .monthUnforeseen = {},
    });
    AnalyticsViewModel view;
    view.setQueries(&queries);
    while (!queries.transactionsAllProvider()->hasData() || !queries.analyticsProvider()->hasData())
        QCoreApplication::processEvents();

    QList<double> periodMs;
    QList<double> categoryMs;
    QElapsedTimer timer;
    for (int i = 0; i < changes; ++i) {
        // Each change differs from the one before, so none is skipped as "no change".
        timer.start();
        view.setPeriod(i % 5 == view.period() ? (i + 1) % 5 : i % 5);
        periodMs.append(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        view.chooseCategory(view.categoryIndex() == 0 ? 1 + i % 20 : 0);
        categoryMs.append(double(timer.nsecsElapsed()) / 1e6);
    }

    QTextStream out(stdout);
    out << transactionCount << " transactions, " << changes << " changes of each kind\n";
    for (const auto& [name, times] : {std::pair{"period", periodMs}, std::pair{"category", categoryMs}}) {
        out << Qt::left << qSetFieldWidth(10) << name << qSetFieldWidth(0) << "median "
            << QString::number(percentile(times, 0.5), 'f', 2) << " ms, p95 "
            << QString::number(percentile(times, 0.95), 'f', 2) << " ms, max "
            << QString::number(*std::max_element(times.begin(), times.end()), 'f', 2) << " ms\n";
    }
    return 0;
}
