/*
 * Runs one export at a time on a worker thread fed through a row queue. start() resets the shared
 * state and launches write(), which takes windows until the rows end, fail or are stopped, then
 * commits or abandons the file. Progress and requests for more rows go back to the object's own
 * thread as queued calls. onThreadFinished() collects the outcome there, drops the thread and only
 * then emits the closing signals.
 */
#include "transaction_export_job.h"

#include "transactions_csv.h"

#include <QDir>
#include <QSaveFile>
#include <QThread>
#include <utility>

TransactionExportJob::TransactionExportJob(QObject* parent)
    : QObject(parent) {}

TransactionExportJob::~TransactionExportJob() {
    // The worker uses this object's members, so it must end before they are destroyed. cancel()
    // comes first because the worker may be asleep in the queue, where wait() alone would block
    // for good.
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

bool TransactionExportJob::start(const QUrl& file, Format format, int total, PdfHeading heading) {
    if (running())
        return false;
    if (!file.isLocalFile()) {
        setError(QStringLiteral("Erreur: %1 n'est pas un fichier local").arg(file.toDisplayString()));
        return false;
    }
    setError({});
    setProgress(0.0);
    m_cancelRequested = false;
    // The queue and the flags are reset before the thread exists, so nothing left from the last
    // export can stop the new one.
    m_queue.reset();
    m_outcome = {};
    // The thread owns copies of everything it reads; it reaches this object only through the atomic
    // flag, the row queue, the queued calls and m_outcome, which is read once the thread has ended.
    m_thread.reset(
        QThread::create([this, path = file.toLocalFile(), format, total, heading = std::move(heading)] {
            m_outcome = write(path, format, total, heading);
        }));
    connect(m_thread.get(), &QThread::finished, this, &TransactionExportJob::onThreadFinished,
            Qt::QueuedConnection);
    m_thread->start();
    emit runningChanged();
    return true;
}

void TransactionExportJob::addRows(QList<TransactionRow> window) {
    // A window that arrives after the export has ended is dropped rather than left in the queue.
    if (running())
        m_queue.push(std::move(window));
}

void TransactionExportJob::endRows() {
    m_queue.end();
}

void TransactionExportJob::cancel() {
    // Two signals are needed: the flag stops a writer busy with rows, and the queue wakes one that
    // waits for them.
    m_cancelRequested = true;
    m_queue.stop();
}

TransactionExportJob::Outcome TransactionExportJob::write(const QString& path, Format format, int total,
                                                          const PdfHeading& heading) {
    QSaveFile file(path);
    const auto failure = [&] {
        return Outcome{false, QStringLiteral("impossible d'enregistrer %1 : %2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString())};
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    int lastPermille = -1;
    const ExportProgress progress = [this, &lastPermille](int done, int total) {
        return reportProgress(done, total, lastPermille);
    };
    const RowSource rows = [this] {
        std::optional<QList<TransactionRow>> window = m_queue.take();
        QMetaObject::invokeMethod(this, &TransactionExportJob::rowsTaken, Qt::QueuedConnection);
        return window;
    };
    const bool complete = format == Format::Csv ? writeTransactionsCsv(file, rows, total, progress)
                                                : writeTransactionsPdf(file, rows, total, heading, progress);
    // take() returns nothing after a failed read just as it does at the normal end, so the queue
    // is asked for a failure before the file can be committed.
    if (const QString failure = m_queue.failure(); !failure.isEmpty()) {
        file.cancelWriting();
        return {false, failure};
    }
    if (!complete || m_cancelRequested) {
        file.cancelWriting();
        return {};
    }
    if (!file.commit())
        return failure();
    return {true, {}};
}

// Runs on the worker thread: posts the progress to this object's thread only when the shown value
// changes, so a long export does not flood the event loop.
bool TransactionExportJob::reportProgress(int done, int total, int& lastPermille) {
    if (m_cancelRequested)
        return false;
    // One row of three gives 333, shown as 0.333. A total of zero, or one already reached, gives
    // 1000 and avoids a division by zero; qint64 keeps the product from overflowing.
    const int permille = total > done ? static_cast<int>(qint64(done) * 1000 / total) : 1000;
    if (permille != lastPermille) {
        lastPermille = permille;
        QMetaObject::invokeMethod(
            this, [this, permille] { setProgress(permille / 1000.0); }, Qt::QueuedConnection);
    }
    return true;
}

void TransactionExportJob::onThreadFinished() {
    m_thread->wait();
    // running() depends on this pointer, so it is cleared before the signals below and their
    // receivers see the job as idle.
    m_thread.reset();
    const Outcome outcome = std::exchange(m_outcome, {});
    if (!outcome.failure.isEmpty())
        setError(QStringLiteral("Erreur: ") + outcome.failure);
    else if (outcome.ok)
        setProgress(1.0);
    emit runningChanged();
    emit rowsTaken();
    emit finished(outcome.ok);
}

void TransactionExportJob::fail(const QString& failure) {
    // During an export the failure travels through the queue and write(), so `finished` is emitted
    // once, when the thread has ended.
    if (running()) {
        m_queue.fail(failure);
        return;
    }
    setError(QStringLiteral("Erreur: ") + failure);
    emit finished(false);
}

void TransactionExportJob::setProgress(double progress) {
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void TransactionExportJob::setError(const QString& error) {
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}
