/*
 * Runs submitted jobs on a fixed set of threads that share one queue, one mutex and one condition
 * variable. A worker opens its connection, reports to start() through m_opened or m_openError,
 * then takes jobs until stop() finds the queue drained. The mutex guards the queue and the
 * counters but is released while a job runs.
 */
#include "worker_pool.h"

WorkerPool::WorkerPool(int workers, int hashSlots, Opener opener)
    : m_workers(workers)
    , m_hashSlots(hashSlots)
    , m_opener(std::move(opener)) {}

WorkerPool::~WorkerPool() {
    stop();
}

QString WorkerPool::start() {
    for (int worker = 0; worker < m_workers; ++worker)
        m_threads.emplace_back([this, worker] { work(worker); });
    std::unique_lock lock(m_mutex);
    // Returns at the first failure without waiting for the other workers; those that did open stay
    // waiting for jobs until stop().
    m_changed.wait(lock, [this] { return m_opened == m_workers || !m_openError.isEmpty(); });
    return m_openError;
}

void WorkerPool::submit(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    // Every waiting worker could take the job, or none could (its hash slots are full): one is enough.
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
    m_threads.clear();
}

// Call with m_mutex held. With the slots full and a queue of hash, hash, light, it returns the
// light job.
std::deque<WorkerPool::Job>::iterator WorkerPool::nextRunnable() {
    const bool hashSlotFree = m_hashesRunning < m_hashSlots;
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (!it->hashesPassword || hashSlotFree)
            return it;
    }
    return m_queue.end();
}

void WorkerPool::work(int worker) {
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
        if (next == m_queue.end()) {
            if (m_queue.empty())
                return;
            // Stopping, with only hashing jobs left and their slots taken: wait for a slot.
            m_changed.wait(lock, [this] { return nextRunnable() != m_queue.end() || m_queue.empty(); });
            continue;
        }
        // Take the job before unlocking: a submit() in between would invalidate the iterator.
        Job job = std::move(*next);
        m_queue.erase(next);
        if (job.hashesPassword)
            ++m_hashesRunning;
        lock.unlock();
        job.run(sql.get());
        lock.lock();
        if (job.hashesPassword) {
            --m_hashesRunning;
            // The freed slot can make a job runnable that sleeping workers had passed over, so
            // they must look again.
            m_changed.notify_all();
        }
    }
}
