#pragma once

#include "features/transactions/transaction_row.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <optional>

// The windows of rows handed from the thread that reads them to the thread that writes them. The
// writer waits for each window; the reader learns from pending() how far ahead it is, so that it
// reads no further than the writer needs.
class RowQueue {
public:
    // Called by the reader.
    void push(QList<TransactionRow> window);
    // Every row was pushed.
    void end();
    // Reading failed: the writer stops and the export fails with `failure`.
    void fail(const QString& failure);
    qsizetype pending() const;

    // Called by the writer: the next window, waiting for it; nothing at the end, after a failure or a
    // stop.
    std::optional<QList<TransactionRow>> take();
    QString failure() const;

    // Wakes the writer with nothing to write, from any thread.
    void stop();
    // Empty and open again, for the next export.
    void reset();

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QList<QList<TransactionRow>> m_windows;
    bool m_ended = false;
    bool m_stopped = false;
    QString m_failure;
};
