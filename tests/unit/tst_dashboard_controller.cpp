/*
 * Checks the texts DashboardController derives from the time, with setClock replacing the real
 * clock by a fixed one so that results don't depend on when the suite runs. The clock is set
 * before any text is read.
 */
#include "features/dashboard/dashboard_controller.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The dashboard's view model on its own clock: the greeting and a row's missing time come from it.
class TestDashboardController : public QObject {
    Q_OBJECT

    static IsoDateTime at(const QTime& time, int microsecond = 0) {
        // The date is fixed too, because a row without a time of its own shows the clock's day as
        // well as its hour.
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
        DashboardController controller;
        controller.setClock([time] { return at(time); });
        QTEST(controller.greeting(), "greeting");
        // No user has been given to the controller, so the name and initials are the fallbacks.
        QCOMPARE(controller.displayName(), QStringLiteral("Utilisateur"));
        QCOMPARE(controller.initials(), QStringLiteral("U"));
    }

    void aRowWithoutTimeShowsTheClocksTime() {
        DashboardController controller;
        controller.setClock([] { return at(QTime(9, 5, 7)); });
        const JournalEntry dated =
            JournalEntry::fromJson(QJsonObject{{"created_at", "2024-01-02T03:04:00Z"}});
        // "hier" can't be parsed as a date, which leaves the entry without a time; the row then
        // shows 09:05 from the clock, its 7 seconds dropped.
        const JournalEntry undated = JournalEntry::fromJson(QJsonObject{{"created_at", "hier"}});
        QCOMPARE(controller.rowTime(dated), QStringLiteral("02/01/2024 03:04"));
        QCOMPARE(controller.rowTime(undated), QStringLiteral("14/03/2025 09:05"));
    }
};

QTEST_GUILESS_MAIN(TestDashboardController)
#include "tst_dashboard_controller.moc"
