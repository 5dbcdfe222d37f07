#include "features/dashboard/dashboard_header_model.h"
#include "features/dashboard/expense_ring_model.h"
#include "features/dashboard/recent_journal.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The dashboard's view models on their own clock: the greeting, the ring's month and a row's missing
// time come from it. The suite runs in a zone east of UTC (tests/CMakeLists.txt), where a UTC time
// shown as such is three hours early.
class TestDashboardModels : public QObject {
    Q_OBJECT

    static IsoDateTime at(const QTime& time, int microsecond = 0) {
        return IsoDateTime(QDateTime(QDate(2025, 3, 14), time, Qt::LocalTime), microsecond);
    }

private slots:
    void greetingFollowsTheClock_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("11:59") << QTime(11, 59) << "Bonjour,";
        QTest::newRow("12:00") << QTime(12, 0) << "Bonne après-midi,";
        QTest::newRow("18:00") << QTime(18, 0) << "Bonsoir,";
    }

    void greetingFollowsTheClock() {
        QFETCH(QTime, time);
        DashboardHeaderModel header;
        header.setClock([time] { return at(time); });
        QTEST(header.greeting(), "greeting");
        QCOMPARE(header.displayName(), QStringLiteral("Utilisateur"));
        QCOMPARE(header.initials(), QStringLiteral("U"));
        QCOMPARE(header.badgeText(), QString());
    }

    void aRowShowsLocalTimeOrTheClocksTime() {
        RecentJournal journal;
        journal.setClock([] { return at(QTime(9, 5, 7)); });
        const JournalEntry dated =
            JournalEntry::fromJson(QJsonObject{{"created_at", "2024-01-02T22:04:00Z"}});
        const JournalEntry undated = JournalEntry::fromJson(QJsonObject{{"created_at", "hier"}});
        QCOMPARE(journal.rowTime(dated), QStringLiteral("03/01/2024 01:04"));
        QCOMPARE(journal.rowTime(undated), QStringLiteral("14/03/2025 09:05"));
    }

    void theRingNamesTheClocksMonth() {
        ExpenseRingModel ring;
        ring.setClock([] { return at(QTime(9, 0)); });
        QCOMPARE(ring.title(), QStringLiteral("Dépenses par catégorie — mars 2025"));
        QCOMPARE(ring.rowCount(), 0);
        QVERIFY(ring.loading());
        QVERIFY(!ring.empty());
    }
};

QTEST_GUILESS_MAIN(TestDashboardModels)
#include "tst_dashboard_models.moc"
