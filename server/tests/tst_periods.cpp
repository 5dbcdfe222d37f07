/*
 * Checks two functions against tables of examples: periodWindow, which turns a period name and a
 * moment into a start and an end, and parseClientDate, which turns text into a date or nothing. Qt
 * Test calls each _data method first, then runs the method of the same name once per row.
 * Date-times built without Qt::UTC are local, so the expected moments follow the time zone of the
 * machine.
 */
#include "http/dates.h"
#include "store/periods.h"

#include <QtTest>

// The windows that decide which expenses count against a budget, and the date forms clients send.
class PeriodsTest : public QObject {
    Q_OBJECT

private slots:
    void windowOfEachPeriod_data();
    void windowOfEachPeriod();
    void clientDates_data();
    void clientDates();
};

void PeriodsTest::windowOfEachPeriod_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("start");
    // The expected end is the midnight that follows the last day of the period, not the last
    // moment within it.
    QTest::addColumn<QDateTime>("end");

    const QTime time(10, 15);
    const QDateTime wednesday(QDate(2026, 3, 18), time);
    QTest::newRow("day") << "Jours" << wednesday << QDateTime(QDate(2026, 3, 18), {0, 0})
                         << QDateTime(QDate(2026, 3, 19), {0, 0});
    QTest::newRow("week from Wednesday") << "Semaine" << wednesday << QDateTime(QDate(2026, 3, 16), {0, 0})
                                         << QDateTime(QDate(2026, 3, 23), {0, 0});
    // Weeks run from Monday: Sunday the 22nd still belongs to the week begun on the 16th, and the
    // 23rd opens the next one.
    QTest::newRow("week from Sunday")
        << "Semaine" << QDateTime(QDate(2026, 3, 22), time) << QDateTime(QDate(2026, 3, 16), {0, 0})
        << QDateTime(QDate(2026, 3, 23), {0, 0});
    // 1 January 2027 is a Friday, so its week begins in the old year, on Monday 28 December.
    QTest::newRow("week across a year")
        << "Semaine" << QDateTime(QDate(2027, 1, 1), time) << QDateTime(QDate(2026, 12, 28), {0, 0})
        << QDateTime(QDate(2027, 1, 4), {0, 0});
    // The last day of the last month: the end has to roll over into January of the next year.
    QTest::newRow("month of December")
        << "Mois" << QDateTime(QDate(2026, 12, 31), time) << QDateTime(QDate(2026, 12, 1), {0, 0})
        << QDateTime(QDate(2027, 1, 1), {0, 0});
    QTest::newRow("year") << QStringLiteral("Année") << wednesday << QDateTime(QDate(2026, 1, 1), {0, 0})
                          << QDateTime(QDate(2027, 1, 1), {0, 0});
}

void PeriodsTest::windowOfEachPeriod() {
    QFETCH(QString, period);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    const Window window = periodWindow(period, now);
    // The window holds milliseconds since the epoch; turning them back into local date-times makes
    // a failure readable.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(window.start), start);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(window.end), end);
}

void PeriodsTest::clientDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid when the text must be refused

    const QDate day(2026, 12, 15);
    // A default-constructed QDateTime is invalid, which marks the rows to be refused.
    const QDateTime none;
    QTest::newRow("client form, local") << "2026-12-15T10:30:00.000" << QDateTime(day, {10, 30});
    QTest::newRow("client form, UTC") << "2026-12-15T10:30:00.000Z" << QDateTime(day, {10, 30}, Qt::UTC);
    // QDateTime resolves milliseconds, so of .123456 only 123 is expected to remain.
    QTest::newRow("microseconds") << "2026-12-15T10:30:00.123456" << QDateTime(day, {10, 30, 0, 123});
    // 10:30 at three hours ahead of UTC is 07:30 UTC.
    QTest::newRow("offset") << "2026-12-15T10:30:00+03:00" << QDateTime(day, {7, 30}, Qt::UTC);
    QTest::newRow("blank separator, no seconds") << "2026-12-15 10:30" << QDateTime(day, {10, 30});
    QTest::newRow("date only") << "2026-12-15" << QDateTime(day, {0, 0});
    QTest::newRow("French order") << "15/12/2026" << none;
    QTest::newRow("no such day") << "2026-02-30T10:00:00" << none;
    QTest::newRow("no such hour") << "2026-12-15T24:30:00" << none;
    // Up to the Z this is the accepted UTC form, so a parser that ignored the rest would let it
    // through.
    QTest::newRow("trailing text") << "2026-12-15T10:30:00.000Zoops" << none;
}

void PeriodsTest::clientDates() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> parsed = parseClientDate(text);
    // QCOMPARE returns on a mismatch, so past this line a parsed value has a valid expectation.
    // The values are then compared as moments, whether the text was local, UTC or with an offset.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(PeriodsTest)
#include "tst_periods.moc"
