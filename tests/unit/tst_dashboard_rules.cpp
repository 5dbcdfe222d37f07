/*
 * Exercises the dashboard's calculations as plain functions, passing the time, counts and totals
 * in as arguments so that no clock or server is involved. Most slots are table-driven, with a
 * _data slot supplying the rows for the slot it is named after. The expense tests convert
 * ChartData into Slice, a comparable form with the percentage already written as text. The pointer
 * tests place points by angle and radius around a ring centred on the origin.
 */
#include "features/dashboard/dashboard_rules.h"
#include "features/dashboard/expense_slices.h"
#include "format/percent_formatter.h"
#include "theme/app_theme.h"
#include "theme/contrast.h"

#include <QSet>
#include <QTest>
#include <cmath>
#include <numbers>

// A slice as the legend shows it.
struct Slice {
    QString label;
    double value;
    QString percentLabel;
};

static QList<Slice> shownSlices(const QList<ChartData>& slices) {
    QList<Slice> out;
    for (const ChartData& slice : slices)
        out.append({slice.label, slice.value, PercentFormatter::format(slice.percent)});
    return out;
}

// QTEST needs this to compare lists of slices. Exact equality on the doubles is fine here because
// the values are sums of small whole numbers.
static bool operator==(const Slice& a, const Slice& b) {
    return a.label == b.label && a.value == b.value && a.percentLabel == b.percentLabel;
}

namespace {
CategoryTotal tx(const QString& category, double amount) {
    return {category, amount, 1};
}

// A ring from 30 to 70 from the centre, 80 where highlighted.
constexpr ExpenseSlices::Radii radii{.hole = 30, .outer = 70, .highlightedOuter = 80};

// A point at `angle` degrees clockwise from three o'clock, `radius` from the centre.
QPointF at(double angle, double radius) {
    // The y axis points down, as on screen, so a positive angle turns clockwise: at(90, 50) is (0,
    // 50), straight below the centre.
    const double rad = angle * std::numbers::pi / 180.0;
    return {radius * std::cos(rad), radius * std::sin(rad)};
}
} // namespace

namespace QTest {
template <> char* toString(const Slice& slice) {
    // QTest frees the returned text with delete[], so it has to be a copy made by qstrdup, not a
    // pointer into the temporary string.
    return qstrdup(
        qPrintable(QStringLiteral("%1 %2 %3").arg(slice.label).arg(slice.value).arg(slice.percentLabel)));
}
} // namespace QTest

// The data table stores its cells by meta-type, so a type used in a column has to be known to that
// system.
Q_DECLARE_METATYPE(Slice)

// The dashboard's rules: the header, the visit the new journal entries count from, the month of the
// ring, and how the ring splits the expenses by category and answers a pointer.
class TestDashboardRules : public QObject {
    Q_OBJECT

private slots:
    void greetingByHour_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");

        QTest::newRow("00:00") << QTime(0, 0) << "Bonjour,";
        // The last second before noon still belongs to the morning; the greeting changes at
        // exactly 12:00 and 18:00.
        QTest::newRow("11:59") << QTime(11, 59, 59) << "Bonjour,";
        QTest::newRow("12:00") << QTime(12, 0) << "Bonne après-midi,";
        QTest::newRow("17:59") << QTime(17, 59, 59) << "Bonne après-midi,";
        QTest::newRow("18:00") << QTime(18, 0) << "Bonsoir,";
        QTest::newRow("23:59") << QTime(23, 59) << "Bonsoir,";
    }

    void greetingByHour() {
        QFETCH(QTime, time);
        QTEST(DashboardRules::greeting(time), "greeting");
    }

    void visitInstant_data() {
        QTest::addColumn<std::optional<QString>>("lastVisit");
        QTest::addColumn<std::optional<QDateTime>>("since");

        // Two kinds of nothing are kept apart: an optional holding a null QDateTime means count
        // from the beginning, while an empty optional means there is no count at all.
        QTest::newRow("never visited: every entry") << std::optional<QString>() << std::optional(QDateTime());
        // QDateTime stops at milliseconds, so the 500 microseconds are dropped and the instant is
        // 10:00:00.000.
        QTest::newRow("local wall-clock visit")
            << std::optional<QString>("2024-05-01T10:00:00.000500")
            << std::optional(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime));
        QTest::newRow("visit not a date: no count")
            << std::optional<QString>("demain") << std::optional<QDateTime>();
    }

    void visitInstant() {
        QFETCH(std::optional<QString>, lastVisit);
        QTEST(DashboardRules::visitInstant(lastVisit), "since");
    }

    // The local month around a moment, edges included, whatever zone the moment is written in.
    void monthAroundAMoment_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("title");

        const auto local = [](int y, int m, int d, QTime t) {
            return QDateTime(QDate(y, m, d), t, Qt::LocalTime);
        };
        QTest::newRow("mid-December") << local(2026, 12, 16, QTime(9, 0)) << QDate(2026, 12, 1)
                                      << QDate(2026, 12, 31) << "décembre 2026";
        QTest::newRow("last minute of January")
            << local(2027, 1, 31, QTime(23, 59)) << QDate(2027, 1, 1) << QDate(2027, 1, 31) << "janvier 2027";
        QTest::newRow("leap February")
            << local(2028, 2, 1, QTime(0, 0)) << QDate(2028, 2, 1) << QDate(2028, 2, 29) << "février 2028";
        // At UTC+3, for instance, 00:30 on 1 August is 21:30 on 31 July in UTC. Taking the month
        // before converting to local time would give July.
        QTest::newRow("a UTC moment is placed in local time")
            << local(2026, 8, 1, QTime(0, 30)).toUTC() << QDate(2026, 8, 1) << QDate(2026, 8, 31)
            << "août 2026";
    }

    void monthAroundAMoment() {
        QFETCH(QDateTime, moment);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const DashboardRules::Span month = DashboardRules::monthAround(moment);
        QCOMPARE(month.from, QDateTime(first, QTime(0, 0), Qt::LocalTime));
        // The span includes its end, which is the last millisecond of the month and not midnight
        // of the next one.
        QCOMPARE(month.to, QDateTime(last, QTime(23, 59, 59, 999), Qt::LocalTime));
        QTEST(DashboardRules::monthTitle(moment), "title");
    }

    void badgeText_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Zero gives an empty text, not "0".
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "1";
        QTest::newRow("nine") << 9 << "9";
        QTest::newRow("ten") << 10 << "9+";
        QTest::newRow("many") << 250 << "9+";
    }

    void badgeText() {
        QFETCH(int, count);
        QTEST(DashboardRules::badgeText(count), "text");
    }

    void visitTextIsLocalWithoutZone_data() {
        QTest::addColumn<IsoDateTime>("now");
        QTest::addColumn<QString>("text");
        // The QDateTime carries the milliseconds, 123, and IsoDateTime adds the microseconds below
        // them as a separate number.
        const QDateTime local(QDate(2025, 3, 14), QTime(9, 5, 7, 123), Qt::LocalTime);
        QTest::newRow("microseconds") << IsoDateTime(local, 456) << "2025-03-14T09:05:07.123456";
        QTest::newRow("no microseconds") << IsoDateTime(local, 0) << "2025-03-14T09:05:07.123";
        // The remainder is padded to three digits: 7 has to become 007, since .1237 would read as
        // 123.7 milliseconds.
        QTest::newRow("few microseconds") << IsoDateTime(local, 7) << "2025-03-14T09:05:07.123007";
        QTest::newRow("a UTC clock is written in local time")
            << IsoDateTime(local.toUTC(), 0) << "2025-03-14T09:05:07.123";
    }

    void visitTextIsLocalWithoutZone() {
        QFETCH(IsoDateTime, now);
        QTEST(DashboardRules::visitText(now), "text");
    }

    void slicesFromTotals_data() {
        QTest::addColumn<QList<CategoryTotal>>("expenses");
        QTest::addColumn<QList<Slice>>("slices");

        QTest::newRow("no expense") << QList<CategoryTotal>{} << QList<Slice>{};
        // A total of zero leaves nothing to take percentages of, so the result is an empty list;
        // -0.0 counts as zero too.
        QTest::newRow("every expense 0") << QList{tx("A", 0), tx("B", -0.0)} << QList<Slice>{};
        // Signs are removed before adding up: -50 and 50 make 100 instead of cancelling out.
        QTest::newRow("absolute amounts")
            << QList{tx("A", -50), tx("A", 50)} << QList<Slice>{{"A", 100, "100%"}};
        // The nameless 10 and the 10 of "Autre" merge into 20 out of 50, or 40%, and sorting by
        // size then puts them after X.
        QTest::newRow("empty category joins Autre, by size")
            << QList{tx("", 10), tx("X", 30), tx("Autre", 10)}
            << QList<Slice>{{"X", 30, "60%"}, {"Autre", 20, "40%"}};
        // The sort has to be stable: B comes first because it was met first, not by name.
        QTest::newRow("equal values keep the order met")
            << QList{tx("B", 100), tx("A", 100)} << QList<Slice>{{"B", 100, "50%"}, {"A", 100, "50%"}};
        // Each percentage is rounded on its own, so the labels may add up to 99 here, or to 101 in
        // the 1 and 7 case below.
        QTest::newRow("three equal: 33% each")
            << QList{tx("A", 1), tx("B", 1), tx("C", 1)}
            << QList<Slice>{{"A", 1, "33%"}, {"B", 1, "33%"}, {"C", 1, "33%"}};
        QTest::newRow("a category of 0 gets no slice")
            << QList{tx("A", 3), tx("Z", 0), tx("B", 1)} << QList<Slice>{{"A", 3, "75%"}, {"B", 1, "25%"}};
        // One eighth is 12.5% and seven eighths 87.5%; both go up, to 13 and 88.
        QTest::newRow("halves go up")
            << QList{tx("A", 1), tx("B", 7)} << QList<Slice>{{"B", 7, "88%"}, {"A", 1, "13%"}};
        QTest::newRow("five categories: no Autres")
            << QList{tx("A", 5), tx("B", 4), tx("C", 3), tx("D", 2), tx("E", 1)}
            << QList<Slice>{
                   {"A", 5, "33%"}, {"B", 4, "27%"}, {"C", 3, "20%"}, {"D", 2, "13%"}, {"E", 1, "7%"}};
        // The total is 21. The four largest stay, and E and F are summed into "Autres", 2 + 1 = 3,
        // which is 14%. That slice closes the list and is distinct from the category "Autre".
        QTest::newRow("six categories: four and Autres")
            << QList{tx("F", 1), tx("A", 6), tx("B", 5), tx("C", 4), tx("D", 3), tx("E", 2)}
            << QList<Slice>{
                   {"A", 6, "29%"}, {"B", 5, "24%"}, {"C", 4, "19%"}, {"D", 3, "14%"}, {"Autres", 3, "14%"}};
    }

    void slicesFromTotals() {
        QFETCH(QList<CategoryTotal>, expenses);
        QTEST(shownSlices(ExpenseSlices::fromTotals(expenses)), "slices");
    }

    // Each slice has a colour of its own, and the white bold label drawn on it reads at 3:1.
    void sliceColoursAreDistinctAndCarryWhiteLabels() {
        // A set keeps equal colours once, so its final size matches maxSlices only if no two
        // slices share a colour.
        QSet<QRgb> colours;
        const ThemeData theme = AppTheme::lightTheme(QColor::fromRgba(AppTheme::defaultPrimary));
        for (int i = 0; i < ExpenseSlices::maxSlices; ++i) {
            const QColor colour = ThemeData::chartColour(i);
            colours.insert(colour.rgba());
            QVERIFY2(Contrast::ratio(theme.chartLabel, colour) >= Contrast::large, qPrintable(colour.name()));
        }
        QCOMPARE(colours.size(), ExpenseSlices::maxSlices);
        // An index past the last colour stays on the last one instead of wrapping round to the
        // first colours.
        QCOMPARE(ThemeData::chartColour(ExpenseSlices::maxSlices + 2),
                 ThemeData::chartColour(ExpenseSlices::maxSlices - 1));
    }

    // Three slices: A from 0° to 180°, B from 180° to 270°, C from 270° to 360°, on `radii`.
    void hitTestFromTheCentre_data() {
        QTest::addColumn<QPointF>("point");
        // In both columns -1 stands for no slice; other values are indexes into the list.
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<int>("slice");

        QTest::newRow("centre") << QPointF(0, 0) << -1 << -1;
        QTest::newRow("inside the hole") << at(90, 29.9) << -1 << -1;
        // Both edges belong to the ring: 30 hits a slice while 29.9 is still in the hole, and 70
        // hits as well.
        QTest::newRow("hole's edge") << at(90, 30) << -1 << 0;
        QTest::newRow("first slice, below the centre") << at(90, 50) << -1 << 0;
        QTest::newRow("start of the ring") << at(0, 50) << -1 << 0;
        QTest::newRow("second slice") << at(200, 60) << -1 << 1;
        QTest::newRow("third slice") << at(300, 50) << -1 << 2;
        // The last slice has to reach all the way to the full turn, leaving no gap before the
        // first one starts at 0°.
        QTest::newRow("just before closing the ring") << at(359.9999, 50) << -1 << 2;
        QTest::newRow("outer edge") << at(300, 70) << -1 << 2;
        QTest::newRow("beyond the outer edge") << at(300, 75) << -1 << -1;
        // Radius 75 lies between the normal edge, 70, and the highlighted edge, 80, so it counts
        // only for the slice that is highlighted.
        QTest::newRow("a highlighted slice reaches further") << at(300, 75) << 2 << 2;
        // 200° falls in slice 1 while slice 2 is highlighted, so the normal edge of 70 applies and
        // 75 is outside.
        QTest::newRow("only the highlighted one") << at(200, 75) << 2 << -1;
        QTest::newRow("beyond even a highlighted slice") << at(300, 81) << 2 << -1;
    }

    void hitTestFromTheCentre() {
        QFETCH(QPointF, point);
        QFETCH(int, highlighted);
        // The shares of 50, 25 and 25 percent give arcs of 180°, 90° and 90°.
        const QList<ChartData> slices{{"A", 2, 50}, {"B", 1, 25}, {"C", 1, 25}};
        QTEST(ExpenseSlices::hitTest(slices, point, highlighted, radii), "slice");
    }

    // The point lies within the ring, at radius 50, so the -1 comes from the empty list and not
    // from the distance.
    void hitTestWithoutSlices() { QCOMPARE(ExpenseSlices::hitTest({}, at(45, 50), -1, radii), -1); }
};

QTEST_GUILESS_MAIN(TestDashboardRules)
#include "tst_dashboard_rules.moc"
