#include "trash_expiry.h"

#include "trash.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrash, "mivora.server.trash")

TrashExpiry::TrashExpiry(Opener opener, std::chrono::milliseconds interval, Clock clock)
    : m_opener(std::move(opener))
    , m_interval(interval)
    , m_clock(std::move(clock)) {}

TrashExpiry::~TrashExpiry() {
    stop();
}

void TrashExpiry::start() {
    // The first round runs before the server listens, so that its connection never overlaps a
    // client's: it holds a descriptor of the server's, and a socket on PostgreSQL.
    purgeOnce();
    m_thread = std::thread([this] { run(); });
}

void TrashExpiry::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TrashExpiry::run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
        lock.unlock();
        purgeOnce();
        lock.lock();
    }
}

void TrashExpiry::purgeOnce() {
    // A failed round is only logged: the next one erases what this one left.
    QString error;
    const std::unique_ptr<Sql> sql = m_opener(error);
    if (!sql) {
        qCWarning(lcTrash).noquote() << "cannot open the database to empty the trash:" << error;
        return;
    }
    try {
        purgeExpiredTrash(*sql, m_clock());
    } catch (const SqlError& e) {
        qCWarning(lcTrash).noquote() << "emptying the trash failed:"
                                     << QByteArray(e.what()).split('\n').constFirst();
    }
}
