// How long the analytics screen takes, against the reference server, from a change of period or
// category to the new figures shown (totals, trend, unforeseen share, budgets), the server summing
// every record kept.
//   <base-url> <token> <changes>
#include "features/analytics/analytics_view_model.h"
#include "net/http_client.h"
#include "session/token_storage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>

namespace {
double percentile(QList<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(fraction * double(values.size()))));
}

// Runs the event loop until the view model shows the figures of its new filter, or an error.
double untilShown(AnalyticsViewModel& view, const std::function<void()>& change) {
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(view.totals(), &AnalyticsTotals::changed, &loop, &QEventLoop::quit);
    QObject::connect(&view, &AnalyticsViewModel::stateChanged, &loop, [&] {
        if (!view.error().isEmpty())
            loop.quit();
    });
    change();
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s <base-url> <token> <changes>\n", argv[0]);
        return 2;
    }
    QCoro::waitFor(TokenStorage().saveToken(args.at(2)));
    const std::shared_ptr<HttpClient> client = HttpClient::create(HttpClientConfig{args.at(1)});
    const HttpClientSource clients = [client] { return client; };
    TransactionsRepository transactions(clients);
    AnalyticsRepository analytics(clients);
    AnalyticsViewModel view;
    view.setAnalytics(&analytics);
    const double opening = untilShown(view, [&] { view.setTransactions(&transactions); });

    QList<double> periodMs;
    QList<double> categoryMs;
    const int changes = args.at(3).toInt();
    for (int i = 0; i < changes; ++i) {
        // Each change differs from the one before, so none is skipped as "no change".
        periodMs.append(
            untilShown(view, [&] { view.setPeriod(i % 5 == view.period() ? (i + 1) % 5 : i % 5); }));
        categoryMs.append(untilShown(view, [&] { view.chooseCategory(view.categoryIndex() == 0 ? 1 : 0); }));
        if (!view.error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(view.error()));
            return 1;
        }
    }
    std::printf("first figures %.1f ms; %d changes of each kind\n", opening, changes);
    for (const auto& [name, times] : {std::pair{"period", periodMs}, std::pair{"category", categoryMs}})
        std::printf("%-9s median %.1f ms, p95 %.1f ms, max %.1f ms\n", name, percentile(times, 0.5),
                    percentile(times, 0.95), *std::max_element(times.begin(), times.end()));
    return 0;
}
