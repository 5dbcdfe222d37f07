#include "http/worker_pool.h"

#include <QtTest>
#include <atomic>
#include <future>

// Bounded kinds of job wait for a slot of their own kind; light jobs queued behind them still run.
class WorkerPoolTest : public QObject {
    Q_OBJECT

private slots:
    void lightJobsPassBoundedOnes();
};

void WorkerPoolTest::lightJobsPassBoundedOnes() {
    WorkerPool pool(3, {{Cost::PasswordHash, 1}, {Cost::HeavyRead, 1}}, {});
    QVERIFY(pool.start().isEmpty());

    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::promise<void> heavyRunning;
    std::promise<void> hashRunning;
    std::atomic<bool> secondHeavyStarted = false;
    std::promise<void> lightDone;

    pool.submit({[&](Sql*) {
                     heavyRunning.set_value();
                     released.wait();
                 },
                 Cost::HeavyRead});
    pool.submit({[&](Sql*) { secondHeavyStarted = true; }, Cost::HeavyRead});
    pool.submit({[&](Sql*) {
                     hashRunning.set_value();
                     released.wait();
                 },
                 Cost::PasswordHash});
    heavyRunning.get_future().wait();
    hashRunning.get_future().wait();
    // One worker is left: the second heavy read, first in the queue, has no slot; the light job runs.
    pool.submit({[&](Sql*) { lightDone.set_value(); }, Cost::Light});
    QCOMPARE(lightDone.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    QVERIFY(!secondHeavyStarted);

    release.set_value();
    pool.stop();
    QVERIFY(secondHeavyStarted);
}

QTEST_GUILESS_MAIN(WorkerPoolTest)
#include "tst_worker_pool.moc"
