/*
 * Tests the export of transactions at three levels: the CSV and PDF writers called directly on a
 * buffer, the job that feeds them and puts the file in place, and the names and folders proposed
 * for saving. The writers pull rows from a `RowSource` made by windowsOf(), while the job is
 * pushed windows through startOn(): start, addRows, endRows, then a wait for finished(). Results
 * are read back independently, with readCsv() for CSV and the poppler tools for PDF. The failure
 * tests compare the whole folder, so that leftover temporary files show up too.
 */
#include "features/transactions/export/export_file_name.h"
#include "features/transactions/export/save_location.h"
#include "features/transactions/export/transaction_export_job.h"
#include "features/transactions/export/transactions_csv.h"
#include "features/transactions/export/transactions_pdf.h"
#include "format/currency_formatter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {
// Every row gets the same id, and `balance` is taken as given, not added up. A test that reads
// balances has to pass figures that follow from one another.
TransactionRow row(const QString& category, const QString& note, const QString& isoDate, double amount,
                   TransactionType type, bool imprevu, double balance) {
    return {
        Transaction(QStringLiteral("id"), category, note, IsoDateTime::parse(isoDate), amount, type, imprevu),
        balance};
}

// RFC 4180 with ";" between cells, strict about line ends: a CR or LF outside quotes that is not part
// of a CRLF makes the file unreadable (nullopt).
std::optional<QList<QStringList>> readCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString cell;
    bool quoted = false;
    // Tells a quote that opens a cell from one in the middle of it. `"ab"` is a quoted cell, while
    // `a"b` reaches the branch that rejects the file.
    bool cellStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                cell += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                // A doubled quote stands for one: `"a""b"` reads as a"b. The second quote is
                // skipped, or the next turn would take it for the closing one.
                cell += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (c == u';') {
            // std::exchange hands the finished cell over and leaves an empty one for the next, so
            // `;;` yields empty cells and not missing ones.
            record << std::exchange(cell, {});
            cellStarted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // The last cell of a record has no ";" after it, so the CRLF has to close both the
            // cell and the record. The LF is then skipped, as alone it would be rejected.
            record << std::exchange(cell, {});
            records << std::exchange(record, {});
            cellStarted = false;
            ++i;
        } else if (c == u'\r' || c == u'\n' || c == u'"') {
            return std::nullopt;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Reached with an open quote or with content after the last CRLF. Since every complete record
    // has emptied `cell` and `record`, anything left in them is a cut-off line.
    if (quoted || !cell.isEmpty() || !record.isEmpty())
        return std::nullopt; // the last record lacks its CRLF
    return records;
}

// Returns what the tool prints. Problems end in qFatal() because the QtTest macros leave the
// function with a bare return, which a function that returns a value cannot use.
QString runTool(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s is missing: install poppler-utils (scripts/deps)", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    // An exit code means something only after a normal exit, so a crash is tested for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One row per hour from 1 January 2024, alternately an income and an expense.
QList<TransactionRow> manyRows(int count) {
    QList<TransactionRow> rows;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    double balance = 0;
    for (int i = 1; i <= count; ++i) {
        const bool income = i % 2 == 1;
        const double amount = 1000.0 * i;
        balance += income ? amount : -amount;
        rows.append({Transaction(QString::number(i), QStringLiteral("Achat %1").arg(i, 4, 10, QChar(u'0')),
                                 {}, start.addSecs(3600LL * (i - 1)), amount,
                                 income ? TransactionType::Income : TransactionType::Expense, i % 7 == 0),
                     balance});
    }
    return rows;
}

// The rows in windows of `size`, as the list reads them.
RowSource windowsOf(const QList<TransactionRow>& rows, qsizetype size = 7) {
    return [rows, size, next = qsizetype(0)]() mutable -> std::optional<QList<TransactionRow>> {
        if (next >= rows.size())
            return std::nullopt;
        // The position may move past the end, as mid() cuts the window to what is there. With 50
        // rows and windows of 7, the eighth call asks for 49 to 55 and gets one row; the ninth
        // gets nullopt.
        next += size;
        return rows.mid(next - size, size);
    };
}

// Starts `job` on `rows`, handed over in windows of 100 and then ended, as the list does.
bool startOn(TransactionExportJob& job, const QUrl& file, TransactionExportJob::Format format,
             const QList<TransactionRow>& rows, const PdfHeading& heading = {}) {
    if (!job.start(file, format, int(rows.size()), heading))
        return false;
    for (qsizetype i = 0; i < rows.size(); i += 100)
        job.addRows(rows.mid(i, 100));
    job.endRows();
    return true;
}

// Hidden files are included, so a temporary file whose name begins with a dot is also found.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A missing or unreadable file gives an empty array, which never equals the "old" the tests look
// for.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While it lives, a write past `bytes` into any file of this process fails as on a full disk (EFBIG),
// whatever the user's rights.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Once it is ignored, the write itself fails and the
        // code under test gets to handle the error. The signal stays ignored after the destructor,
        // which puts back only the limit.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit is lowered. The hard limit stays as it was, since an ordinary user
        // could not raise it again and the destructor could not restore the old value.
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    // Not copyable: a copy would restore the old limit when it went away, while the original still
    // counts on the lower one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
};

// pdftotext writes the narrow no-break space between digit groups as a plain space.
QString asExtracted(QString text) {
    return text.replace(QChar(0x202F), u' ');
}

// Looks at both ends of the file, as a PDF cut short still has its header but lacks the end
// marker. trimmed() allows for a line end after that marker.
bool isCompletePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// The second field is left empty on purpose: the page must then read "Catégorie : Toutes", which
// pdfOfAThousandRows() looks for.
const PdfHeading heading{QStringLiteral("3 derniers mois"),
                         {},
                         QStringLiteral("Jeanne Rakoto"),
                         QDate(2026, 12, 15),
                         QStringLiteral("Ar")};
} // namespace

class TestTransactionExport : public QObject {
    Q_OBJECT

private slots:
    // A spreadsheet gets back exactly the cells the table shows, formulas made inert, numbers it can sum.
    void csvReadsBackCellByCell() {
        const QList<TransactionRow> rows{
            row("Loyer", "", "2024-03-05T14:07:00", 1500, TransactionType::Expense, false, -1500),
            row("Salaire", "Prime; \"exceptionnelle\"\nversée en deux fois", "2024-03-31T23:30:00+02:00",
                12.5, TransactionType::Income, false, -1487.5),
            row("=HYPERLINK(\"http://exemple.test\";\"clic\")", "-retrait", "2024-04-01T09:00:00Z", 0.004,
                TransactionType::Expense, true, -1487.504),
            row("@SUM(A1)", "\tcellule", "2024-04-02T10:00:00Z", 1234567.891, TransactionType::Income, false,
                1233080.387),
            row("+33 6 12", "\rretour", "2024-04-03T11:00:00Z", 1, TransactionType::Expense, false,
                1233079.387),
            row("", "=1+1\r\nligne", "2024-04-04T12:00:00Z", 1, TransactionType::Expense, false, 1233078.387),
        };
        // The expected cells also fix the number format: a decimal comma, two decimals, no
        // grouping. The expense of 0.004 rounds to "0,00" without a minus sign. Text that begins
        // with =, +, -, @, a tab or a CR gets an apostrophe in front, while a negative amount gets
        // none and stays a number.
        const QList<QStringList> expected{
            {"Date", "Heure", "Type", "Catégorie", "Montant", "Solde", "Imprévu", "Observation"},
            {"05/03/2024", "14:07", "Sortie", "Loyer", "-1500,00", "-1500,00", "non", ""},
            // An instant with an offset is kept in UTC and shown so.
            {"31/03/2024", "21:30", "Entrée", "Salaire", "12,50", "-1487,50", "non",
             "Prime; \"exceptionnelle\"\nversée en deux fois"},
            {"01/04/2024", "09:00", "Sortie", "'=HYPERLINK(\"http://exemple.test\";\"clic\")", "0,00",
             "-1487,50", "oui", "'-retrait"},
            {"02/04/2024", "10:00", "Entrée", "'@SUM(A1)", "1234567,89", "1233080,39", "non", "'\tcellule"},
            {"03/04/2024", "11:00", "Sortie", "'+33 6 12", "-1,00", "1233079,39", "non", "'\rretour"},
            {"04/04/2024", "12:00", "Sortie", "", "-1,00", "1233078,39", "non", "'=1+1\r\nligne"},
        };

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeTransactionsCsv(buffer, windowsOf(rows), int(rows.size())));
        const QByteArray bytes = buffer.data();
        // The byte order mark lets spreadsheets recognise UTF-8. It is checked on its own, and its
        // three bytes are left out of the text given to readCsv().
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const std::optional<QList<QStringList>> read = readCsv(QString::fromUtf8(bytes.mid(3)));
        QVERIFY2(read.has_value(), bytes.constData());
        // The sizes are compared before the cells, here and in the loop. A failed QCOMPARE leaves
        // the test, so at() is never called beyond the end.
        QCOMPARE(read->size(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r) {
            QCOMPARE(read->at(r).size(), expected.at(r).size());
            for (qsizetype c = 0; c < expected.at(r).size(); ++c)
                QCOMPARE(read->at(r).at(c), expected.at(r).at(c));
        }
    }

    void writersStopWhenAsked_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("csv") << false;
        QTest::newRow("pdf") << true;
    }

    void writersStopWhenAsked() {
        QFETCH(bool, pdf);
        const QList<TransactionRow> rows = manyRows(50);
        int lastDone = 0;
        // Asks the writer to stop by returning false at the tenth row, which lies inside the
        // second window of 7. `lastDone` would pass 10 if the writer finished the window or called
        // again after the refusal.
        const ExportProgress stopAtTen = [&lastDone](int done, int total) {
            if (total != 50)
                qFatal("wrong total %d", total);
            lastDone = done;
            return done < 10;
        };
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const bool complete = pdf ? writeTransactionsPdf(buffer, windowsOf(rows), 50, heading, stopAtTen)
                                  : writeTransactionsCsv(buffer, windowsOf(rows), 50, stopAtTen);
        QVERIFY(!complete);
        QCOMPARE(lastDone, 10);
    }

    // A thousand rows through the job: every page numbered out of the real count, headed by the
    // column titles, the first and last rows and the TOTAL readable as text.
    void pdfOfAThousandRows() {
        QList<TransactionRow> rows = manyRows(1000);
        const QString longCategory =
            QStringLiteral("Catégorie très longue ").repeated(8) + QStringLiteral("FIN");
        // Row 501 was an income of 501000 and becomes one of 1, with its balance left alone. The
        // sum drops from -500000 to -1000999 while the last balance stays -500000, so a TOTAL
        // copied from that balance would not match.
        rows[500].record = Transaction(QStringLiteral("long"), longCategory, {}, rows[500].record.isoDate(),
                                       1, TransactionType::Income, false);
        double total = 0;
        for (const TransactionRow& r : rows)
            total += r.record.type() == TransactionType::Income ? r.record.amount() : -r.record.amount();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("transactions.pdf"));
        TransactionExportJob job;
        QSignalSpy finished(&job, &TransactionExportJob::finished);
        QSignalSpy progress(&job, &TransactionExportJob::progressChanged);
        QVERIFY(startOn(job, QUrl::fromLocalFile(path), TransactionExportJob::Format::Pdf, rows, heading));
        QVERIFY(job.running());
        // wait() runs the event loop until the signal comes; the two minutes are only an upper
        // bound. It counts emissions made after the call, so finished() must not come from within
        // start() or endRows().
        QVERIFY(finished.wait(120'000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!job.running());
        QCOMPARE(job.error(), QString());
        QCOMPARE(job.progress(), 1.0);
        QVERIFY(progress.size() > 2); // shown along the way, not only at the end
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("transactions.pdf")});

        const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                           QRegularExpression::MultilineOption);
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info)); // portrait
        // Without a match captured() is empty and toInt() gives 0, so the check below also fails
        // when the line is absent.
        const int pageCount = pagesLine.match(info).captured(1).toInt();
        QVERIFY(pageCount > 10);

        // The "-" sends the text to standard output, where a form feed separates the pages.
        QStringList pages = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).split(u'\f');
        QCOMPARE(pages.takeLast().trimmed(), QString()); // each page ends with a form feed
        QCOMPARE(pages.size(), pageCount);
        for (int i = 0; i < pageCount; ++i) {
            // The total on each page must be the real page count, which is not known until all the
            // rows have been laid out.
            QVERIFY2(pages[i].contains(QStringLiteral("Page %1 / %2").arg(i + 1).arg(pageCount)),
                     qPrintable(QString::number(i + 1)));
            for (const char* title : {"Date", "Catégorie", "Montant", "Solde"})
                QVERIFY2(pages[i].contains(QString::fromUtf8(title)), title);
        }
        const QString& first = pages.first();
        for (const QString& text :
             {QStringLiteral("Transactions"), QStringLiteral("Période : 3 derniers mois"),
              QStringLiteral("Catégorie : Toutes"), QStringLiteral("Utilisateur : Jeanne Rakoto"),
              QStringLiteral("Exporté le : 15/12/2026"), QStringLiteral("01/01/2024 08:00"),
              QStringLiteral("Achat 0001"), asExtracted(u'+' + CurrencyFormatter::format("Ar", 1000))})
            QVERIFY2(first.contains(text), qPrintable(text));
        QVERIFY(first.contains(QStringLiteral("⚠")));

        const QString& last = pages.last();
        // The last row lies 999 hours after the first: 11/02/2024 23:00, if no clock change falls
        // in between.
        const QString lastDate = rows.last().record.date().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        for (const QString& text : {QStringLiteral("Achat 1000"), lastDate, QStringLiteral("TOTAL"),
                                    asExtracted(CurrencyFormatter::format("Ar", total))})
            QVERIFY2(last.contains(text), qPrintable(text));

        const QString all = pages.join(QString());
        // The long category has to be shortened to fit its column: its beginning and an ellipsis
        // are there, the full text is not.
        QVERIFY(!all.contains(longCategory));
        QVERIFY(all.contains(QStringLiteral("Catégorie très longue")) && all.contains(QStringLiteral("…")));
    }

    // Nothing is left under the chosen name, nor beside it, when the file cannot be written or the disk
    // fills up halfway.
    void failedWriteLeavesNothing_data() {
        QTest::addColumn<QString>("situation");
        QTest::newRow("folder missing") << QStringLiteral("missing");
        QTest::newRow("folder is a file") << QStringLiteral("file");
        QTest::newRow("folder not writable") << QStringLiteral("read-only");
        QTest::newRow("disk full") << QStringLiteral("full");
    }

    void failedWriteLeavesNothing() {
        QFETCH(QString, situation);
        QTemporaryDir dir;
        // Each situation prepares "sub" differently: absent, an ordinary file, a folder without
        // write permission, or a normal folder with a limit on file size.
        QString folder = dir.filePath(QStringLiteral("sub"));
        if (situation == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (situation == QLatin1String("read-only")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // Permissions do not hold back root, so a trial write finds out whether the folder
            // really refuses files. If it does not, the case cannot be tested and is skipped.
            QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("This user writes into read-only folders (root)");
            }
        }
        const QString path = QDir(folder).filePath(QStringLiteral("transactions.csv"));
        // An optional, so that the limit exists in one situation only and ends with the function,
        // even when a check fails and returns early. A limit left in force would break later
        // tests.
        std::optional<FileSizeLimit> full;
        if (situation == QLatin1String("full")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            // 4096 bytes hold only part of the thousand rows, so the write begins well and fails
            // on the way.
            full.emplace(4096);
        }

        TransactionExportJob job;
        QSignalSpy finished(&job, &TransactionExportJob::finished);
        QSignalSpy error(&job, &TransactionExportJob::errorChanged);
        // start() succeeds in all four situations, even with the folder missing; the failure is
        // reported by finished(false).
        QVERIFY(startOn(job, QUrl::fromLocalFile(path), TransactionExportJob::Format::Csv, manyRows(1000)));
        QVERIFY(finished.wait(60'000));
        QCOMPARE(finished.first().first().toBool(), false);
        // "Erreur: " has 8 characters, so a size above 10 requires a reason after the prefix.
        QVERIFY2(job.error().startsWith(QStringLiteral("Erreur: ")) && job.error().size() > 10,
                 qPrintable(job.error()));
        QCOMPARE(error.size(), 1);
        QVERIFY(!job.running());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(entries(dir.path()),
                 situation == QLatin1String("missing") ? QStringList() : QStringList{"sub"});
        // Only these two situations leave a folder to look into. In the others "sub" is absent or
        // a file.
        if (situation == QLatin1String("read-only") || situation == QLatin1String("full"))
            QCOMPARE(entries(folder), QStringList());
    }

    // A cancelled export, or one whose screen closed, keeps what was under the name and leaves no
    // temporary file.
    void stoppedExportKeepsTheOldFile_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cancelled") << false;
        QTest::newRow("job destroyed while running") << true;
    }

    void stoppedExportKeepsTheOldFile() {
        QFETCH(bool, destroy);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("transactions.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        auto job = std::make_unique<TransactionExportJob>();
        QSignalSpy finished(job.get(), &TransactionExportJob::finished);
        QVERIFY(startOn(*job, QUrl::fromLocalFile(path), TransactionExportJob::Format::Pdf, manyRows(1000),
                        heading));
        if (destroy) {
            job.reset();
            // Only a job that had already written everything may have replaced the file.
            const QByteArray bytes = contents(path);
            QVERIFY(bytes == "old" || isCompletePdf(bytes));
        } else {
            // Waits for a first sign of progress, so that cancel() meets a writer at work. The end
            // is still announced by finished(false), with an empty error, as a cancellation is no
            // failure.
            QSignalSpy progress(job.get(), &TransactionExportJob::progressChanged);
            QVERIFY(progress.wait(60'000));
            job->cancel();
            QVERIFY(finished.wait(60'000));
            QCOMPARE(finished.first().first().toBool(), false);
            QCOMPARE(job->error(), QString());
            QVERIFY(!job->running());
            QCOMPARE(contents(path), QByteArray("old"));
        }
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("transactions.pdf")});
    }

    // Rows that cannot be read halfway through, or a screen that closes while the writer waits for
    // them: the export ends without touching what was under the name.
    void unreadRowsKeepTheOldFile_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("read failed") << false;
        QTest::newRow("job destroyed while waiting for rows") << true;
    }

    void unreadRowsKeepTheOldFile() {
        QFETCH(bool, destroy);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("transactions.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        auto job = std::make_unique<TransactionExportJob>();
        QSignalSpy finished(job.get(), &TransactionExportJob::finished);
        QSignalSpy taken(job.get(), &TransactionExportJob::rowsTaken);
        // Announces 1000 rows but hands over 100 and never calls endRows(). Once rowsTaken() has
        // come, the writer has used its window and needs rows that do not arrive.
        QVERIFY(job->start(QUrl::fromLocalFile(path), TransactionExportJob::Format::Csv, 1000));
        job->addRows(manyRows(100));
        QVERIFY(taken.wait(60'000));
        if (destroy) {
            // The destructor has to release a writer that is still waiting, so it is part of the
            // check that this call returns at all.
            job.reset();
        } else {
            job->fail(QStringLiteral("le serveur ne répond pas"));
            QVERIFY(finished.wait(60'000));
            QCOMPARE(finished.first().first().toBool(), false);
            QCOMPARE(job->error(), QStringLiteral("Erreur: le serveur ne répond pas"));
            QVERIFY(!job->running());
        }
        QCOMPARE(contents(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("transactions.csv")});
    }

    void refusesASecondStartAndANonLocalAddress() {
        QTemporaryDir dir;
        TransactionExportJob job;
        QSignalSpy finished(&job, &TransactionExportJob::finished);
        QVERIFY(!job.start(QUrl(QStringLiteral("https://exemple.test/x.csv")),
                           TransactionExportJob::Format::Csv, 1));
        QVERIFY(job.error().startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!job.running());

        const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.csv")));
        // The same job can be used again after a refusal, and a successful start() clears the
        // earlier error.
        QVERIFY(startOn(job, file, TransactionExportJob::Format::Csv, manyRows(1000)));
        QCOMPARE(job.error(), QString());
        // A second start is refused while the first runs and must not disturb it: finished() comes
        // once, with true, and no b.csv appears.
        QVERIFY(!job.start(QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.csv"))),
                           TransactionExportJob::Format::Csv, 1));
        QVERIFY(finished.wait(60'000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.csv")});

        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        // Written here from one window of 1000, while the job got ten of 100. Equal bytes show
        // that the size of the windows leaves no trace in the file.
        writeTransactionsCsv(expected, windowsOf(manyRows(1000), 1000), 1000);
        QCOMPARE(contents(file.toLocalFile()), expected.data());
    }

    void proposedFileName_data() {
        QTest::addColumn<TxPeriod>("period");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this month") << TxPeriod::ThisMonth << "csv"
                                    << "transactions-ce-mois-2027-01-05.csv";
        QTest::newRow("last month") << TxPeriod::LastMonth << "pdf"
                                    << "transactions-mois-dernier-2027-01-05.pdf";
        QTest::newRow("3 months") << TxPeriod::Last3Months << "csv"
                                  << "transactions-3-derniers-mois-2027-01-05.csv";
        QTest::newRow("this year") << TxPeriod::ThisYear << "pdf"
                                   << "transactions-cette-annee-2027-01-05.pdf";
        QTest::newRow("all") << TxPeriod::All << "csv"
                             << "transactions-tout-2027-01-05.csv";
    }

    // The names carry the period without accents ("cette-annee") and the date as year-month-day,
    // with one-digit months and days padded. The address must be that same name directly inside
    // exportFolder().
    void proposedFileName() {
        QFETCH(TxPeriod, period);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(proposedExportFileName(period, QDate(2027, 1, 5), extension), expected);
        const QUrl url = proposedExportUrl(period, QDate(2027, 1, 5), extension);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.fileName(), expected);
        QCOMPARE(url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), exportFolder());
    }

    void theSaveDialogsFileForATypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // empty: no file
        QTest::newRow("extension added") << "avril"
                                         << "avril.csv";
        QTest::newRow("extension kept") << "avril.csv"
                                        << "avril.csv";
        QTest::newRow("extension in capitals kept") << "AVRIL.CSV"
                                                    << "AVRIL.CSV";
        QTest::newRow("other extension kept, ours added") << "avril.pdf"
                                                          << "avril.pdf.csv";
        QTest::newRow("blanks around dropped") << "  avril  "
                                               << "avril.csv";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("into another folder") << "../avril"
                                             << "";
        QTest::newRow("parent folder") << ".."
                                       << "";
    }

    void theSaveDialogsFileForATypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        SaveLocation location;
        location.setFolder(QUrl::fromLocalFile(QStringLiteral("/srv/exports")));
        const QUrl chosen = location.fileFor(typed, QStringLiteral("csv"));
        // An empty address means that the name was refused. Both sides are reduced to strings,
        // with an empty one for that case. The test never creates /srv/exports, as it looks only
        // at the address.
        QCOMPARE(chosen.isEmpty() ? QString() : chosen.toLocalFile(),
                 file.isEmpty() ? QString() : QStringLiteral("/srv/exports/") + file);
    }

    // Below the home folder the path is shown relative to it, the home folder itself as "~", and
    // any other path in full. The second half climbs from /srv/exports to /srv to /, where one
    // more up() changes nothing.
    void foldersAreNamedFromTheHomeFolder() {
        const QString home = QDir::homePath();
        QCOMPARE(SaveLocation::shownPath(QUrl::fromLocalFile(home + "/Documents/a.csv")),
                 QStringLiteral("Documents/a.csv"));
        QCOMPARE(SaveLocation::shownPath(QUrl::fromLocalFile(home)), QStringLiteral("~"));
        QCOMPARE(SaveLocation::shownPath(QUrl::fromLocalFile(QStringLiteral("/srv/a.csv"))),
                 QStringLiteral("/srv/a.csv"));

        SaveLocation location;
        location.setFolder(QUrl::fromLocalFile(QStringLiteral("/srv/exports")));
        location.up();
        QCOMPARE(location.folder().toLocalFile(), QStringLiteral("/srv"));
        location.up();
        QVERIFY(location.atRoot());
        location.up();
        QCOMPARE(location.folder().toLocalFile(), QStringLiteral("/"));
    }
};

QTEST_MAIN(TestTransactionExport)
#include "tst_transaction_export.moc"
