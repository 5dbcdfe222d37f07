#include "query_plan.h"
#include "store/database.h"
#include "store/trash.h"
#include "store/trash_expiry.h"
#include "test_database.h"

#include <QtTest>

// What has been in the trash for 30 days is erased by a task the server runs on its own, whatever
// its owner does; what is younger stays.
class TrashExpiryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void purgeErasesWhatReachedTheRetention_data();
    void purgeErasesWhatReachedTheRetention();
    void theTaskPurgesAtStartAndThenRegularly();
    void cleanupTestCase();

private:
    qint64 trashed(qint64 deletedMs);
    qint64 remaining();

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Sql> m_sql;
    qint64 m_nextRecord = 1;
};

namespace {

constexpr qint64 day = 24 * 60 * 60 * 1000;
// A fixed instant, so the clock the tests inject is the only one that counts.
constexpr qint64 now = 1'797'000'000'000;

} // namespace

void TrashExpiryTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_database = std::make_unique<TestDatabase>();
    QVERIFY2(m_database->error().isEmpty(), qPrintable(m_database->error()));
    QString error;
    m_sql = openMigrated(*m_database, error);
    QVERIFY2(m_sql, qPrintable(error));
    insertPlanUser(*m_sql, 1);
    insertPlanUser(*m_sql, 2);
}

void TrashExpiryTest::init() {
    m_sql->exec("DELETE FROM trash");
}

void TrashExpiryTest::cleanupTestCase() {
    m_sql.reset();
}

qint64 TrashExpiryTest::trashed(qint64 deletedMs) {
    const qint64 record = m_nextRecord++;
    m_sql->exec("INSERT INTO trash (user_id, kind, record_id, record, deleted_ms) VALUES (?, ?, ?, '{}', ?)",
                {1 + record % 2, trashedTransaction, record, deletedMs});
    return record;
}

qint64 TrashExpiryTest::remaining() {
    return m_sql->value("SELECT COUNT(*) FROM trash").toLongLong();
}

void TrashExpiryTest::purgeErasesWhatReachedTheRetention_data() {
    QTest::addColumn<qint64>("age");
    QTest::addColumn<bool>("erased");
    QTest::newRow("just deleted") << qint64(0) << false;
    QTest::newRow("29 days") << 29 * day << false;
    QTest::newRow("a millisecond short of 30 days") << 30 * day - 1 << false;
    QTest::newRow("30 days") << 30 * day << true;
    QTest::newRow("a year") << 365 * day << true;
}

void TrashExpiryTest::purgeErasesWhatReachedTheRetention() {
    QFETCH(qint64, age);
    QFETCH(bool, erased);
    const qint64 record = trashed(now - age);
    // A younger neighbour of another user stays in every case.
    trashed(now - 1);
    QCOMPARE(purgeExpiredTrash(*m_sql, now), erased ? 1 : 0);
    QCOMPARE(m_sql->value("SELECT COUNT(*) FROM trash WHERE record_id = ?", {record}).toLongLong(),
             erased ? 0 : 1);
    QCOMPARE(remaining(), erased ? 1 : 2);
}

void TrashExpiryTest::theTaskPurgesAtStartAndThenRegularly() {
    trashed(now - 31 * day);
    trashed(now - day);
    std::atomic<qint64> clock = now;
    TrashExpiry expiry(
        [this](QString& error) {
            return openDatabase(m_database->location(), QStringLiteral("test-trash-expiry"), error);
        },
        std::chrono::milliseconds(20), [&clock] { return clock.load(); });
    // The first round is over once start() returns, before the server would listen.
    expiry.start();
    QCOMPARE(remaining(), 1);

    // Time passes: the day-old record reaches 30 days and goes at a following round.
    clock = now + 29 * day;
    QTRY_COMPARE(remaining(), 0);
    expiry.stop();
}

QTEST_GUILESS_MAIN(TrashExpiryTest)
#include "tst_trash_expiry.moc"
