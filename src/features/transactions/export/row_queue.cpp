/*
 * Passes windows of rows between two threads under one mutex, first in, first out. Each change
 * that could end a wait wakes the writer blocked in take(), and reset() prepares the queue for
 * another export.
 */
#include "row_queue.h"

void RowQueue::push(QList<TransactionRow> window) {
    const QMutexLocker lock(&m_mutex);
    m_windows.append(std::move(window));
    m_changed.wakeAll();
}

void RowQueue::end() {
    const QMutexLocker lock(&m_mutex);
    m_ended = true;
    m_changed.wakeAll();
}

void RowQueue::fail(const QString& failure) {
    const QMutexLocker lock(&m_mutex);
    m_failure = failure;
    m_stopped = true;
    m_changed.wakeAll();
}

qsizetype RowQueue::pending() const {
    const QMutexLocker lock(&m_mutex);
    return m_windows.size();
}

std::optional<QList<TransactionRow>> RowQueue::take() {
    QMutexLocker lock(&m_mutex);
    // The condition is tested again after each wake-up, since a wait can return without a window
    // being there.
    while (!m_stopped && m_windows.isEmpty() && !m_ended)
        m_changed.wait(&m_mutex);
    // After two pushes and end(), take() still returns both windows; after stop() or fail() it
    // returns nothing at once, even with windows left.
    if (m_stopped || m_windows.isEmpty())
        return std::nullopt;
    return m_windows.takeFirst();
}

QString RowQueue::failure() const {
    const QMutexLocker lock(&m_mutex);
    return m_failure;
}

void RowQueue::stop() {
    const QMutexLocker lock(&m_mutex);
    m_stopped = true;
    m_changed.wakeAll();
}

void RowQueue::reset() {
    const QMutexLocker lock(&m_mutex);
    m_windows.clear();
    m_ended = false;
    m_stopped = false;
    m_failure.clear();
}
