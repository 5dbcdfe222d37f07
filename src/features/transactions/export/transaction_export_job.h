#pragma once

#include "row_queue.h"
#include "transactions_pdf.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

class QThread;

// Writes an export of the transactions table on a thread of its own, so the window keeps drawing while
// a long PDF is made, from the windows of rows handed to it as they are read: the rows written go, so
// a large export never holds the whole list. The file is written through a temporary file in the same
// folder and renamed over the chosen name only once complete: a failure or a cancel leaves whatever
// was there before. Destroying the job while it writes cancels the export and waits for the thread.
class TransactionExportJob : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // From 0 to 1, rows written over rows to write.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // "Erreur: " and the reason after a failed export; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum class Format { Csv, Pdf };
    Q_ENUM(Format)

    explicit TransactionExportJob(QObject* parent = nullptr);
    ~TransactionExportJob() override;

    // Starts writing to the local file `file` the rows given next by addRows() and endRows(); `total`,
    // the rows expected, measures the progress and numbers the PDF's pages; `heading` is used by the
    // PDF only. Returns false without starting while an export runs, or with `error` set when `file`
    // is not a local file. `finished` follows every export that started.
    bool start(const QUrl& file, Format format, int total, PdfHeading heading = {});
    // The next window of rows, in the list's order.
    void addRows(QList<TransactionRow> window);
    // Every row was given: the file is completed.
    void endRows();
    // The windows given and not yet taken by the writer.
    qsizetype rowsAhead() const { return m_queue.pending(); }
    // The rows could not be read, before the export started or while it runs: `error` says why, the
    // file is left as it was, and `finished` follows, as for an export that failed while writing.
    void fail(const QString& failure);
    // Stops the running export; it finishes with false and no error.
    Q_INVOKABLE void cancel();

    bool running() const { return m_thread != nullptr; }
    double progress() const { return m_progress; }
    const QString& error() const { return m_error; }

signals:
    void runningChanged();
    void progressChanged();
    void errorChanged();
    void finished(bool ok);
    // The writer took a window, or the export ended: a reader waiting for room may read on.
    void rowsTaken();

private:
    // Written by the worker thread, read after it ended.
    struct Outcome {
        bool ok = false;
        QString failure;
    };

    Outcome write(const QString& path, Format format, int total, const PdfHeading& heading);
    bool reportProgress(int done, int total, int& lastPermille);
    void onThreadFinished();
    void setProgress(double progress);
    void setError(const QString& error);

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelRequested = false;
    RowQueue m_queue;
    Outcome m_outcome;
    double m_progress = 0.0;
    QString m_error;
};
