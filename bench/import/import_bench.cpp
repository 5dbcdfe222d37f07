// The import of a statement of many rows through the app's screens, against the reference server:
//   import_bench <base-url> <token> <rows> <runs>
// writes the benchmarks' OFX and CSV statements of <rows> rows each, then for each, <runs> times: from the
// file chosen to the preview shown (read on the worker thread, budgets matched, duplicates looked up), and
// from "Importer" to the transactions list showing the imported rows; each run's import is undone
// before the next one. The CSV's mapping is confirmed on its first run and remembered for the others.
#include "app/providers.h"
#include "env/dot_env.h"
#include "features/import/import_flow.h"
#include "features/transactions/transactions_list.h"
#include "session/token_storage.h"
#include "statement_samples.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QObject* find(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    if (auto* child = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return child;
    for (QQuickItem* child : item->childItems())
        if (QObject* found = find(child, name))
            return found;
    return nullptr;
}

// Runs the event loop until `done` holds, checking every 2 ms; false after a minute. The loop sleeps
// between checks, as the app's own does: a busy loop would take a core from the import's worker
// thread and from the server on this machine.
bool waitUntil(const std::function<bool()>& done) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(2);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <base-url> <token> <rows> <runs>\n", argv[0]);
        return 2;
    }
    const QString baseUrl = QString::fromUtf8(argv[1]);
    const int rows = QByteArray(argv[3]).toInt();
    const int runs = QByteArray(argv[4]).toInt();
    QTemporaryDir folder;
    QFile env(folder.filePath(QStringLiteral("bench.env")));
    if (!env.open(QIODevice::WriteOnly) || env.write("API_BASE_URL=" + baseUrl.toUtf8() + "\n") < 0)
        return 1;
    env.close();
    DotEnv::load(env.fileName());
    QCoro::waitFor(TokenStorage().saveToken(QString::fromUtf8(argv[2])));

    Providers providers(std::make_unique<PreferenceStore>(folder.filePath(QStringLiteral("prefs.ini"))));
    providers.prefs()->setOnboardingSeen();
    Providers::setInstance(&providers);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Mivora/qml/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window || !waitUntil([&] { return providers.auth()->isRestored(); }))
        return 1;
    providers.router()->go(QStringLiteral("/transactions"));
    const auto object = [&](const QString& name) { return find(window->contentItem(), name); };
    if (!waitUntil([&] {
            return object(QStringLiteral("importFlow")) && object(QStringLiteral("transactionsList"));
        }))
        return 1;
    auto* flow = qobject_cast<ImportFlow*>(object(QStringLiteral("importFlow")));
    auto* list = qobject_cast<TransactionsList*>(object(QStringLiteral("transactionsList")));

    const QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("releve.ofx"), sampleOfxStatement(rows)},
        {QStringLiteral("releve.csv"), sampleCsvStatement(rows)}};
    for (const auto& [name, content] : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
        file.close();
        QList<double> previews;
        QList<double> totals;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            flow->importFile(QUrl::fromLocalFile(file.fileName()));
            const bool previewed = waitUntil([&] {
                if (QObject* mapping = object(QStringLiteral("csvMappingAccept")))
                    QMetaObject::invokeMethod(mapping, "activated");
                return flow->stage() == ImportFlow::Stage::Previewing &&
                       object(QStringLiteral("importPreviewDialog"));
            });
            if (!previewed) {
                std::fprintf(stderr, "%s: no preview\n", qPrintable(name));
                return 1;
            }
            previews.append(timer.nsecsElapsed() / 1e6);
            const int before = int(list->shownRows().size());
            flow->send();
            if (!waitUntil([&] {
                    return flow->stage() == ImportFlow::Stage::Idle && list->shownRows().size() > before;
                })) {
                std::fprintf(stderr, "%s: not imported (%s)\n", qPrintable(name), qPrintable(flow->error()));
                return 1;
            }
            totals.append(timer.nsecsElapsed() / 1e6);
            if (flow->preview()->checkedCount() != rows) {
                std::fprintf(stderr, "%s: %d rows taken of %d\n", qPrintable(name),
                             flow->preview()->checkedCount(), rows);
                return 1;
            }
            // Undone through the notice, so the next run imports the same rows again.
            QObject* notice = object(QStringLiteral("undoNotice"));
            auto* undo = notice ? notice->property("undo").value<QObject*>() : nullptr;
            if (!undo || !QMetaObject::invokeMethod(undo, "undo") ||
                !waitUntil([&] { return list->shownRows().isEmpty(); })) {
                std::fprintf(stderr, "%s: the import was not undone\n", qPrintable(name));
                return 1;
            }
        }
        std::printf("%s, %d rows: preview shown in %.0f ms, rows on screen in %.0f ms (median of %d runs; "
                    "best %.0f ms)\n",
                    qPrintable(name), rows, median(previews), median(totals), runs,
                    *std::min_element(totals.cbegin(), totals.cend()));
    }
    return 0;
}
