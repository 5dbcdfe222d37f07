/*
 * Runs queued jobs on a fixed number of threads. Each worker opens its connection, reports in to
 * start(), then loops: it takes the first job whose kind has a free slot, runs it unlocked and
 * gives the slot back. One mutex guards the queue, the slot counts and the startup state, and one
 * condition variable announces changes to them all. start() must come first, and stop() drains the
 * queue before joining.
 */
#include "worker_pool.h"

#include <algorithm>

WorkerPool::WorkerPool(int workers, std::map<Cost, int> bounds, Opener opener)
    : m_workers(workers)
    , m_slots(std::move(bounds))
    , m_opener(std::move(opener)) {}

WorkerPool::~WorkerPool() {
    stop();
}

QString WorkerPool::start() {
    for (int worker = 0; worker < m_workers; ++worker)
        m_threads.emplace_back([this, worker] { work(worker); });
    std::unique_lock lock(m_mutex);
    // A failed worker never raises m_opened, so the error is the only sign of failure: an opener
    // returning nullptr must set a non-empty text. Workers that did open keep running until
    // stop().
    m_changed.wait(lock, [this] { return m_opened == m_workers || !m_openError.isEmpty(); });
    return m_openError;
}

void WorkerPool::submit(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    // Every waiting worker could take the job, or none could (its slots are full): one is enough.
    m_changed.notify_one();
}

void WorkerPool::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    // Cleared so that the destructor, which calls stop() again, finds nothing to join.
    m_threads.clear();
}

// The caller holds m_mutex, here and in nextRunnable(). A kind without a bound always has room.
bool WorkerPool::slotFree(Cost cost) const {
    const auto bound = m_slots.find(cost);
    if (bound == m_slots.end())
        return true;
    const auto running = m_running.find(cost);
    return running == m_running.end() || running->second < bound->second;
}

std::deque<WorkerPool::Job>::iterator WorkerPool::nextRunnable() {
    return std::find_if(m_queue.begin(), m_queue.end(),
                        [this](const Job& job) { return slotFree(job.cost); });
}

void WorkerPool::work(int worker) {
    // Local to the thread function, so the connection is also closed on the thread that opened it.
    std::unique_ptr<Sql> sql;
    if (m_opener) {
        QString error;
        sql = m_opener(worker, error);
        if (!sql) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_openError.isEmpty())
                    m_openError = error;
            }
            m_changed.notify_all();
            return;
        }
    }
    std::unique_lock lock(m_mutex);
    ++m_opened;
    m_changed.notify_all();
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || nextRunnable() != m_queue.end(); });
        const auto next = nextRunnable();
        // No runnable job after the wait means the pool is stopping.
        if (next == m_queue.end()) {
            if (m_queue.empty())
                return;
            // Stopping, with only bounded jobs left and their slots taken: wait for a slot.
            m_changed.wait(lock, [this] { return nextRunnable() != m_queue.end() || m_queue.empty(); });
            continue;
        }
        // The job is moved out before erase() destroys its place in the queue. The slot is taken
        // under the same lock, so two workers cannot both claim the last one.
        Job job = std::move(*next);
        m_queue.erase(next);
        const bool bounded = m_slots.contains(job.cost);
        if (bounded)
            ++m_running[job.cost];
        lock.unlock();
        // Jobs must handle their own exceptions: one that leaves a thread function terminates the
        // process.
        job.run(sql.get());
        lock.lock();
        if (bounded) {
            --m_running[job.cost];
            // The freed slot may unblock a queued job for a waiting worker, or let a stopping one
            // go on.
            m_changed.notify_all();
        }
    }
}
