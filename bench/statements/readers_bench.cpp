// The statement readers on large files: readOfx and readCsv (after detectCsvLayout) of a statement of
// `rows` movements written to a temporary file, each the median of `runs` runs.
//   mivora-bench-statement-readers [rows] [runs]      (10000 and 10 unless given)
#include "features/import/formats/csv_layout.h"
#include "features/import/formats/csv_reader.h"
#include "features/import/formats/ofx_reader.h"
#include "statement_samples.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Milliseconds of `read` (which returns the rows it read), the median of `runs`; fails unless every
// run read `rows` rows.
double measure(int runs, int rows, const std::function<qsizetype()>& read) {
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const qsizetype read_ = read();
        times.append(timer.nsecsElapsed() / 1e6);
        if (read_ != rows)
            qFatal("read %lld rows instead of %d", static_cast<long long>(read_), rows);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir dir;
    const QByteArray ofx = sampleOfxStatement(rows);
    const QByteArray csv = sampleCsvStatement(rows);
    const QString ofxPath = writeFile(dir, QStringLiteral("releve.ofx"), ofx);
    const QString csvPath = writeFile(dir, QStringLiteral("releve.csv"), csv);

    const double ofxTime = measure(runs, rows, [&] { return readOfx(ofxPath).rows.size(); });
    const double csvTime = measure(runs, rows, [&] {
        const QByteArray data = readStatementFile(csvPath);
        return readCsv(data, detectCsvLayout(data)).rows.size();
    });
    std::printf("statement readers, %d rows, median of %d runs\n", rows, runs);
    std::printf("  readOfx  %8.1f ms  (%lld KB)\n", ofxTime, static_cast<long long>(ofx.size() / 1024));
    std::printf("  readCsv  %8.1f ms  (%lld KB, file read and layout detected included)\n", csvTime,
                static_cast<long long>(csv.size() / 1024));
    return 0;
}
