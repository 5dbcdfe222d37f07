#pragma once

#include "http_types.h"
#include "store/sql.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that run request work, each with a database connection of its own.
// Jobs start in the order they were submitted, except that a kind of job given a number of slots
// (password hashes, heavy reads) runs at most that many at once: while its slots are full, free
// workers take the next job of another kind instead, so a flood of logins or of long reads never
// holds up other requests.
class WorkerPool {
public:
    struct Job {
        std::function<void(Sql*)> run;
        Cost cost = Cost::Light;
    };
    // Opens a worker's connection on that worker's thread; nullptr with `error` set when it
    // cannot. A pool without a database passes no opener and its jobs get a null Sql.
    using Opener = std::function<std::unique_ptr<Sql>(int worker, QString& error)>;

    // `bounds`: how many jobs of each bounded kind may run at once; kinds not named are unbounded.
    WorkerPool(int workers, std::map<Cost, int> bounds, Opener opener);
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
    bool slotFree(Cost cost) const;
    // The first job that may start now, or the end of the queue.
    std::deque<Job>::iterator nextRunnable();

    const int m_workers;
    const std::map<Cost, int> m_slots;
    Opener m_opener;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    std::map<Cost, int> m_running; // bounded kinds only
    int m_opened = 0;
    QString m_openError;
    bool m_stopping = false;
};
