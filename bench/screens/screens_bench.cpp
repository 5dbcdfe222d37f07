#include "byte_counter.h"
#include "prefs/prefs_holder.h"
#include "session/token_storage.h"
#include "settle_watch.h"
#include "theme/app_theme_state.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cstdio>

// Starts one program on the X display and reports, on one line, the time from its start to its
// settled screen, its resident memory then, and (for Mivora) the bytes it exchanged with the server
// meanwhile:
//
//   screens_bench mivora APP SERVER_URL TOKEN [LOCATION]   the app signed in with TOKEN, opening
//                                                          LOCATION ("/" unless given)
//   screens_bench homebank FILE                            HomeBank opening FILE
//
// Prints "settled-ms=… rss-mb=… bytes=…" (bytes -1 for HomeBank). With SCREENS_BENCH_PICTURE set,
// the settled screen is saved there; with SCREENS_BENCH_CHANGES naming a folder, every screen that
// changed, named by its time, to see what changed last.

namespace {
double residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The app's own preferences in `config`: past the introduction, its backend behind `counter`, dark
// when SCREENS_BENCH_DARK is set (for the pictures of the dark screens).
void prepareApp(const QString& config, quint16 counterPort) {
    PrefsHolder prefs(std::make_unique<PreferenceStore>(config + QStringLiteral("/Mivora/Mivora.ini")));
    prefs.load();
    prefs.setOnboardingSeen();
    prefs.setApiBaseUrlOverride(QStringLiteral("http://127.0.0.1:%1").arg(counterPort));
    if (qEnvironmentVariableIsSet("SCREENS_BENCH_DARK"))
        prefs.setThemeMode(ThemeMode::Dark);
}

int measure(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
            const ByteCounter* counter) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    double rss = -1;
    qint64 bytes = -1;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        return 1;
    }
    const SettleWatch::Result settled = SettleWatch::watch(clock, [&] {
        rss = residentMegabytes(process.processId());
        bytes = counter ? counter->bytes() : -1;
        // What the program settled on, to look at.
        if (const QString picture = qEnvironmentVariable("SCREENS_BENCH_PICTURE"); !picture.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
    });
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    if (settled.milliseconds < 0) {
        std::fprintf(stderr, "%s never settled\n", qPrintable(program));
        return 1;
    }
    std::printf("settled-ms=%.0f rss-mb=%.1f bytes=%lld grabs=%d\n", settled.milliseconds, rss,
                static_cast<long long>(bytes), settled.grabs);
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    if (arguments.size() == 2 && arguments.first() == QLatin1String("homebank"))
        return measure(QStringLiteral("homebank"), {arguments.at(1)}, env, nullptr);
    if (arguments.size() < 4 || arguments.first() != QLatin1String("mivora")) {
        std::fprintf(stderr, "usage: screens_bench mivora APP SERVER_URL TOKEN [LOCATION] | homebank FILE\n");
        return 2;
    }

    const QUrl server(arguments.at(2));
    // The forwarder has a thread of its own, so that the grabs never hold the app's requests.
    QThread network;
    ByteCounter counter(QHostAddress(server.host()), quint16(server.port()));
    if (!counter.listen()) {
        std::fprintf(stderr, "the byte counter cannot listen\n");
        return 1;
    }
    counter.moveToThread(&network);
    network.start();

    prepareApp(home.filePath(QStringLiteral("config")), counter.port());
    QCoro::waitFor(TokenStorage().saveToken(arguments.at(3)));
    QStringList appArguments;
    if (arguments.size() > 4)
        appArguments << QStringLiteral("--open") << arguments.at(4);
    const int status = measure(arguments.at(1), appArguments, env, &counter);
    network.quit();
    network.wait();
    return status;
}
