/*
 * Pulls a filtered list window by window and hands the rows to the export job, one read at a time
 * per export. start() resets the cursor and asks for the first window; each read that succeeds
 * tries the next, and the job's rowsTaken signal resumes reading once the writer has made room. An
 * empty cursor ends the rows, and an error fails the job.
 */
#include "export_feed.h"

#include "async/detached.h"
#include "ui/error_text.h"

namespace {
// Enough for the writer never to wait on the network while the next window is read.
constexpr qsizetype windowsAhead = 2;
} // namespace

ExportFeed::ExportFeed(TransactionExportJob& job, int windowSize, QObject* parent)
    : QObject(parent)
    , m_job(job)
    , m_windowSize(windowSize) {
    connect(&m_job, &TransactionExportJob::rowsTaken, this, &ExportFeed::readOnIfRoom);
}

void ExportFeed::start(TransactionsRepository* repository, QueryParams filter) {
    ++m_export;
    m_repository = repository;
    m_filter = std::move(filter);
    m_after.clear();
    m_reading = false;
    m_over = false;
    readOnIfRoom();
}

void ExportFeed::readOnIfRoom() {
    // With one window waiting another is read; with two, reading pauses until rowsTaken.
    if (m_over || m_reading || !m_job.running() || m_job.rowsAhead() >= windowsAhead)
        return;
    m_reading = true;
    detached(readWindow(m_export), "Reading rows to export");
}

QCoro::Task<> ExportFeed::readWindow(quint64 exportNumber) {
    const QPointer<ExportFeed> alive(this);
    std::optional<TransactionWindow> window;
    QString failure;
    try {
        if (!m_repository)
            throw std::runtime_error("the transactions repository is gone");
        window = co_await m_repository->window(m_filter, m_after, m_windowSize);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // If the read of export 1 returns after start() has moved m_export to 2, it must not clear
    // m_reading or add its rows.
    if (!alive || exportNumber != m_export)
        co_return;
    m_reading = false;
    if (!failure.isEmpty()) {
        m_over = true;
        m_job.fail(failure);
        co_return;
    }
    m_job.addRows(std::move(window->rows));
    m_after = window->next;
    if (m_after.isEmpty()) {
        m_over = true;
        m_job.endRows();
        co_return;
    }
    readOnIfRoom();
}
