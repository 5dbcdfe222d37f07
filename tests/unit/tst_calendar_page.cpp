/*
 * Puts a CalendarPage on a known date, applies one move or typed text, and checks the date it then
 * holds. Moves that leave the range are clamped to its nearest end, while typed or chosen dates
 * that don't exist or lie outside it are refused and leave the selection alone. The tables in the
 * _data slots supply the rows, and each row gets a new page.
 */
#include "ui/calendar_page.h"

#include <QSignalSpy>
#include <QTest>

// The date picker's arithmetic: moves by days, months and years within 1 January 2000 to 1 January
// 2100, a month step clamping the day, and the typed dates it accepts.
class TestCalendarPage : public QObject {
    Q_OBJECT

private slots:
    void moves_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("move");
        // A signed step for "days" and "months", but the target year itself for "year".
        QTest::addColumn<int>("by");
        QTest::addColumn<QDate>("chosen");

        QTest::newRow("a day forward over the month's end")
            << QDate(2024, 1, 31) << "days" << 1 << QDate(2024, 2, 1);
        // 2024 is a leap year, so seven days before 5 March is 27 February.
        QTest::newRow("a week back") << QDate(2024, 3, 5) << "days" << -7 << QDate(2024, 2, 27);
        QTest::newRow("a day before the first day stays on it")
            << QDate(2000, 1, 1) << "days" << -1 << QDate(2000, 1, 1);
        QTest::newRow("a day after the last day stays on it")
            << QDate(2100, 1, 1) << "days" << 1 << QDate(2100, 1, 1);
        QTest::newRow("31 January plus a month is 29 February in a leap year")
            << QDate(2024, 1, 31) << "months" << 1 << QDate(2024, 2, 29);
        QTest::newRow("31 March minus a month is 28 February otherwise")
            << QDate(2023, 3, 31) << "months" << -1 << QDate(2023, 2, 28);
        QTest::newRow("a month back over the year")
            << QDate(2024, 1, 15) << "months" << -1 << QDate(2023, 12, 15);
        // A month back would be 20 December 1999, before the range, so the move ends on the first
        // day instead of being refused.
        QTest::newRow("a month back from January 2000 stops at the first day")
            << QDate(2000, 1, 20) << "months" << -1 << QDate(2000, 1, 1);
        // 20 January 2100 is past the range, which ends on the first of that month.
        QTest::newRow("a month on from December 2099 stops at the last day")
            << QDate(2099, 12, 20) << "months" << 1 << QDate(2100, 1, 1);
        QTest::newRow("29 February to a common year is the 28th")
            << QDate(2024, 2, 29) << "year" << 2023 << QDate(2023, 2, 28);
        QTest::newRow("straight to 2000 from the list")
            << QDate(2026, 12, 15) << "year" << 2000 << QDate(2000, 12, 15);
        QTest::newRow("2100 holds only its first day")
            << QDate(2026, 12, 15) << "year" << 2100 << QDate(2100, 1, 1);
    }

    void moves() {
        QFETCH(QDate, start);
        QFETCH(QString, move);
        QFETCH(int, by);
        CalendarPage page;
        page.show(start.year(), start.month(), start.day());
        if (move == QLatin1String("days"))
            page.moveDays(by);
        else if (move == QLatin1String("months"))
            page.moveMonths(by);
        else
            page.showYear(by);
        // QTEST compares with the current row's "chosen" column, which is why that column isn't
        // fetched above.
        QTEST(page.chosen(), "chosen");
    }

    void typedDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("chosen");
        // Must stay the date that typedDates() starts from, since a row expecting it stands for a
        // refused text.
        const QDate unchanged(2026, 12, 15);

        QTest::newRow("day first") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("day first, one digit") << "5/3/2024" << QDate(2024, 3, 5);
        QTest::newRow("ISO") << "2000-01-01" << QDate(2000, 1, 1);
        QTest::newRow("blanks around") << " 31/12/2099 " << QDate(2099, 12, 31);
        QTest::newRow("no such day") << "30/02/2024" << unchanged;
        QTest::newRow("before the range") << "31/12/1999" << unchanged;
        QTest::newRow("after the range") << "02/01/2100" << unchanged;
        // A short year is refused; no century is guessed.
        QTest::newRow("two-digit year") << "05/03/24" << unchanged;
        QTest::newRow("words") << "demain" << unchanged;
    }

    void typedDates() {
        QFETCH(QString, text);
        QFETCH(QDate, chosen);
        CalendarPage page;
        page.show(2026, 12, 15);
        // The expected return value is derived from the date: true when the row expects a change.
        // An accepted row for 15 December 2026 itself would therefore be taken for a refusal.
        QCOMPARE(page.chooseTyped(text), chosen != QDate(2026, 12, 15));
        QCOMPARE(page.chosen(), chosen);
    }

    void textsOfTheChosenDay() {
        CalendarPage page;
        // The spy has to exist before show(), whose single signal is counted below.
        QSignalSpy changed(&page, &CalendarPage::chosenChanged);
        page.show(2024, 3, 5);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.isoText(), QStringLiteral("2024-03-05"));
        QCOMPARE(page.typedText(), QStringLiteral("05/03/2024"));
        QCOMPARE(page.chosenText(), QStringLiteral("mardi 5 mars 2024"));
        QCOMPARE(page.monthText(), QStringLiteral("mars 2024"));
        QCOMPARE(page.years().first(), QStringLiteral("2000"));
        QCOMPARE(page.years().last(), QStringLiteral("2100"));
        // The list starts at 2000, so 2024 is at 2024 - 2000 = 24.
        QCOMPARE(page.yearIndex(), 24);
        // 30 February doesn't exist: choose() returns false and 5 March stays chosen.
        QVERIFY(!page.choose(2024, 2, 30));
        QCOMPARE(page.chosen(), QDate(2024, 3, 5));
    }
};

QTEST_GUILESS_MAIN(TestCalendarPage)
#include "tst_calendar_page.moc"
