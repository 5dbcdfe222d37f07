#pragma once

#include "transaction_row.h"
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
// a long PDF is made. The file is written through a temporary file in the same folder and renamed
// over the chosen name only once complete: a failure or a cancel leaves whatever was there before.
// Destroying the job while it writes cancels the export and waits for the thread to stop.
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

    // Starts writing `rows` to the local file `file`; `heading` is used by the PDF only. Returns false
    // without starting while an export runs, or with `error` set when `file` is not a local file.
    // `finished` follows every export that started.
    bool start(const QUrl& file, Format format, QList<TransactionRow> rows, PdfHeading heading = {});
    // An export that could not start, such as when its rows could not be read: `error` says why and
    // `finished` follows, as for an export that failed while writing.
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

private:
    // Written by the worker thread, read after it ended.
    struct Outcome {
        bool ok = false;
        QString failure;
    };

    Outcome write(const QString& path, Format format, const QList<TransactionRow>& rows,
                  const PdfHeading& heading);
    bool reportProgress(int done, int total, int& lastPermille);
    void onThreadFinished();
    void setProgress(double progress);
    void setError(const QString& error);

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelRequested = false;
    Outcome m_outcome;
    double m_progress = 0.0;
    QString m_error;
};
