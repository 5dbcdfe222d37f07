#pragma once

#include "sql.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Erases expired records from the trash once at start, on the calling thread, then every `interval`,
// on a thread of its own. Each round opens a connection, purges and closes it, so no connection idles between
// rounds. Several servers on one database may all run it: a purge erases what has expired, whoever runs it.
class TrashExpiry {
public:
    // Milliseconds since the epoch; tests pass a clock ahead of the real one.
    using Clock = std::function<qint64()>;
    // Opens a connection on the calling thread; nullptr with `error` set when it cannot.
    using Opener = std::function<std::unique_ptr<Sql>(QString& error)>;

    TrashExpiry(Opener opener, std::chrono::milliseconds interval, Clock clock);
    ~TrashExpiry();
    TrashExpiry(const TrashExpiry&) = delete;
    TrashExpiry& operator=(const TrashExpiry&) = delete;

    void start();
    // Waits for a round under way to end.
    void stop();

private:
    void run();
    void purgeOnce();

    Opener m_opener;
    std::chrono::milliseconds m_interval;
    Clock m_clock;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
