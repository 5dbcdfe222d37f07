#include "async/detached.h"
#include "log_capture.h"

#include <QCoroSignal>
#include <QTest>
#include <stdexcept>

// A door the test opens: a task waiting on it ends when it opens, as a reply or a dialog would.
class Door : public QObject {
    Q_OBJECT

signals:
    void opened(bool fail);
};

namespace {
QCoro::Task<> waitThenEnd(Door& door) {
    const bool fail = co_await qCoro(&door, &Door::opened);
    if (fail)
        throw std::runtime_error("the server said no");
}

QCoro::Task<> failAtOnce() {
    throw std::runtime_error("no client");
    co_return;
}
} // namespace

// A task nobody awaits still has its failure heard: it reaches the log with what was running.
class TestDetached : public QObject {
    Q_OBJECT

private slots:
    void aFailureIsLoggedWithItsContext_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("failure after a wait") << true;
        QTest::newRow("success") << false;
    }

    void aFailureIsLoggedWithItsContext() {
        QFETCH(bool, fail);
        LogCapture log;
        Door door;
        detached(waitThenEnd(door), "Saving the budget");
        QVERIFY(log.messages(QStringLiteral("mivora.tasks")).isEmpty());

        emit door.opened(fail);
        QCoreApplication::sendPostedEvents();

        const QStringList expected =
            fail ? QStringList{QStringLiteral("Saving the budget failed: the server said no")}
                 : QStringList();
        QTRY_COMPARE(log.messages(QStringLiteral("mivora.tasks")), expected);
    }

    void aFailureBeforeTheFirstWaitIsLoggedAtOnce() {
        LogCapture log;
        detached(failAtOnce(), "Reading the stored session");
        QCOMPARE(log.messages(QStringLiteral("mivora.tasks")),
                 QStringList{QStringLiteral("Reading the stored session failed: no client")});
    }
};

QTEST_GUILESS_MAIN(TestDetached)
#include "tst_detached.moc"
