/*
 * Measures start-up by launching programs as child processes and waiting for the line each prints
 * at its first frame. runOnce yields one sample, main gathers the samples per program and reduces
 * them to medians, and the table compares every program with the first one given.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

// Starts each program several times with MIVORA_FIRST_FRAME_PROBE set, each time with a fresh home
// folder, and reports the median time from process start to the first frame and the median peak
// resident memory, with the ratios to the first program.
//
//   startup_bench [--runs N] NAME=PROGRAM...

namespace {
struct Sample {
    double milliseconds = 0;
    double megabytes = 0;
};

struct Result {
    QString name;
    double milliseconds;
    double megabytes;
};

// Returns nothing when the program ends or stays silent without giving a first-frame line; its
// error output is then passed on.
std::optional<Sample> runOnce(const QString& program) {
    // Declared before the process, so the folder is removed only after the process object is gone.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MIVORA_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    // Set as well as HOME, because inherited XDG variables would take precedence over it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    // The 30 s limit applies to each wait for output, not to the whole run.
    while (process.waitForReadyRead(30000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (!line.startsWith("first-frame"))
                continue;
            // The clock is read here, as the line arrives, so the program's shutdown is not
            // counted.
            const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            // The number after '=' is taken as kilobytes: 204800 gives 204800 / 1024 = 200 MB.
            const double kilobytes = line.mid(line.indexOf('=') + 1).toDouble();
            // Gives the program up to 10 s to end by itself, so that it does not overlap the next
            // run.
            process.waitForFinished(10000);
            return Sample{milliseconds, kilobytes / 1024.0};
        }
    }
    process.kill();
    process.waitForFinished();
    std::fprintf(stderr, "%s gave no first frame: %s\n", qPrintable(program),
                 process.readAllStandardError().constData());
    return std::nullopt;
}

// Takes a copy, as it sorts. An even count averages the two middle values: 10, 20, 30, 40 gives
// 25. The list must not be empty, which main ensures with at least one run.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int runs = 10;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--runs")) {
        // Text that is not a number converts to 0, so it becomes a single run, as do zero and
        // negative counts.
        runs = std::max(1, arguments.at(1).toInt());
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] NAME=PROGRAM...\n");
        return 2;
    }

    std::vector<Result> results;
    for (const QString& argument : arguments) {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first '=', so a path may itself contain that sign.
        const QString program = argument.section(QLatin1Char('='), 1);
        runOnce(program); // warms the disk cache; not counted
        std::vector<double> times;
        std::vector<double> memory;
        for (int run = 0; run < runs; ++run) {
            const auto sample = runOnce(program);
            // One failed run ends the whole benchmark before any table is printed.
            if (!sample)
                return 1;
            times.push_back(sample->milliseconds);
            memory.push_back(sample->megabytes);
        }
        results.push_back({name, median(times), median(memory)});
    }

    QTextStream out(stdout);
    // A negative width aligns left and a positive one right; the rows below repeat these widths to
    // keep the columns in line.
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("program"), -10)
               .arg(QStringLiteral("first frame"), 12)
               .arg(QStringLiteral("peak memory"), 12)
               .arg(QStringLiteral("time ratio"), 11)
               .arg(QStringLiteral("memory ratio"), 13);
    // There is at least one result here, since an empty argument list returned earlier. The first
    // row therefore shows 1.00x, and 300 ms against a base of 200 ms shows 1.50x.
    const Result& base = results.front();
    for (const Result& r : results) {
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(r.name, -10)
                   .arg(QStringLiteral("%1 ms").arg(r.milliseconds, 0, 'f', 0), 12)
                   .arg(QStringLiteral("%1 MB").arg(r.megabytes, 0, 'f', 1), 12)
                   .arg(QStringLiteral("%1x").arg(r.milliseconds / base.milliseconds, 0, 'f', 2), 11)
                   .arg(QStringLiteral("%1x").arg(r.megabytes / base.megabytes, 0, 'f', 2), 13);
    }
    out << QStringLiteral("(medians of %1 runs)\n").arg(runs);
    return 0;
}
