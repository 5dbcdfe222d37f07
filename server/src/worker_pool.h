#pragma once

#include "sql.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that run request work, each with a database connection of its own.
// Jobs start in the order they were submitted, except that at most `hashSlots` password-hashing
// jobs run at once: while those slots are full, free workers take the next light job instead,
// so a flood of logins never holds up other requests.
class WorkerPool {
public:
    struct Job {
        std::function<void(Sql*)> run;
        bool hashesPassword = false;
    };
    // Opens a worker's connection on that worker's thread; nullptr with `error` set when it
    // cannot. A pool without a database passes no opener and its jobs get a null Sql.
    using Opener = std::function<std::unique_ptr<Sql>(int worker, QString& error)>;

    WorkerPool(int workers, int hashSlots, Opener opener);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts the threads and waits until each has opened its connection. Returns the first
    // failure, or an empty text.
    QString start();
    void submit(Job job);
    // Lets the queued jobs finish, then ends the threads.
    void stop();

private:
    void work(int worker);
    // The first job that may start now, or the end of the queue.
    std::deque<Job>::iterator nextRunnable();

    const int m_workers;
    const int m_hashSlots;
    Opener m_opener;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    int m_hashesRunning = 0;
    int m_opened = 0;
    QString m_openError;
    bool m_stopping = false;
};
