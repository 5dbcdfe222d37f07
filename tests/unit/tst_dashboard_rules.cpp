#include "core/contrast.h"
#include "core/percent_formatter.h"
#include "features/dashboard/dashboard_rules.h"
#include "features/dashboard/expense_slices.h"

#include <QJsonDocument>
#include <QJsonObject>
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

static bool operator==(const Slice& a, const Slice& b) {
    return a.label == b.label && a.value == b.value && a.percentLabel == b.percentLabel;
}

namespace {
JournalEntry createdAt(const QString& when) {
    return JournalEntry::fromJson(QJsonObject{{"action_type", "CREATE_TRANSACTION"}, {"created_at", when}});
}

TransactionModel tx(const QString& category, double amount, TransactionType type = TransactionType::Expense) {
    return TransactionModel(QString(), category, QString(), IsoDateTime(QDateTime::currentDateTime()), amount,
                            type, false);
}

// A point at `angle` degrees clockwise from three o'clock, `radius` from the centre.
QPointF at(double angle, double radius) {
    const double rad = angle * std::numbers::pi / 180.0;
    return {radius * std::cos(rad), radius * std::sin(rad)};
}
} // namespace

namespace QTest {
template <> char* toString(const Slice& slice) {
    return qstrdup(
        qPrintable(QStringLiteral("%1 %2 %3").arg(slice.label).arg(slice.value).arg(slice.percentLabel)));
}
} // namespace QTest

Q_DECLARE_METATYPE(Slice)

// The dashboard's rules: the header, the count of new journal entries, the visit time, and how the
// expense ring splits a page of transactions and answers a pointer.
class TestDashboardRules : public QObject {
    Q_OBJECT

private slots:
    void greetingByHour_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");

        QTest::newRow("00:00") << QTime(0, 0) << "Bonjour,";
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

    void newEntriesSinceTheLastVisit_data() {
        QTest::addColumn<QStringList>("createdAt");
        QTest::addColumn<std::optional<QString>>("lastVisit");
        QTest::addColumn<int>("count");

        const std::optional<QString> never;
        QTest::newRow("never visited: after 2000 counts")
            << QStringList{"2000-01-01T00:00:01", "2024-05-01"} << never << 2;
        QTest::newRow("never visited: before 2000 does not")
            << QStringList{"1999-12-31T23:59:59", "2000-01-01T00:00:00"} << never << 0;
        QTest::newRow("strictly later only")
            << QStringList{"2024-05-01T10:00:00.001", "2024-05-01T10:00:00", "2024-05-01T09:59:59"}
            << std::optional<QString>("2024-05-01T10:00:00.000") << 1;
        QTest::newRow("microseconds of the visit count")
            << QStringList{"2024-05-01T10:00:00.001"} << std::optional<QString>("2024-05-01T10:00:00.000500")
            << 1;
        // Local wall-clock visits against UTC instants: the same instant written two ways is not later.
        const QDateTime visit = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
        const QString visitText = visit.toString("yyyy-MM-ddTHH:mm:ss.zzz");
        QTest::newRow("Z compared as an instant")
            << QStringList{visit.toUTC().toString(Qt::ISODateWithMs),
                           visit.addSecs(1).toUTC().toString(Qt::ISODate)}
            << std::optional<QString>(visitText) << 1;
        QTest::newRow("offset compared as an instant")
            << QStringList{visit.addSecs(-60).toOffsetFromUtc(5 * 3600).toString(Qt::ISODate),
                           visit.addSecs(60).toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate)}
            << std::optional<QString>(visitText) << 1;
        QTest::newRow("one undatable entry: no count")
            << QStringList{"2024-05-01T10:00:00Z", "hier"} << never << 0;
        QTest::newRow("a missing created_at: no count") << QStringList{"2024-05-01", QString()} << never << 0;
        QTest::newRow("empty journal") << QStringList{} << never << 0;
        QTest::newRow("visit not a date: no count")
            << QStringList{"2024-05-01"} << std::optional<QString>("demain") << 0;
    }

    void newEntriesSinceTheLastVisit() {
        QFETCH(QStringList, createdAt);
        QFETCH(std::optional<QString>, lastVisit);
        QList<JournalEntry> journal;
        for (const QString& when : createdAt)
            journal.append(when.isNull() ? JournalEntry::fromJson(QJsonObject{{"description", "x"}})
                                         : ::createdAt(when));
        QTEST(DashboardRules::newEntries(journal, lastVisit), "count");
    }

    void badgeText_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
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
        const QDateTime local(QDate(2025, 3, 14), QTime(9, 5, 7, 123), Qt::LocalTime);
        QTest::newRow("microseconds") << IsoDateTime(local, 456) << "2025-03-14T09:05:07.123456";
        QTest::newRow("no microseconds") << IsoDateTime(local, 0) << "2025-03-14T09:05:07.123";
        QTest::newRow("few microseconds") << IsoDateTime(local, 7) << "2025-03-14T09:05:07.123007";
        QTest::newRow("a UTC clock is written in local time")
            << IsoDateTime(local.toUTC(), 0) << "2025-03-14T09:05:07.123";
    }

    void visitTextIsLocalWithoutZone() {
        QFETCH(IsoDateTime, now);
        QTEST(DashboardRules::visitText(now), "text");
    }

    void slicesFromTransactions_data() {
        QTest::addColumn<QList<TransactionModel>>("transactions");
        QTest::addColumn<QList<Slice>>("slices");
        using T = TransactionType;

        QTest::newRow("incomes only") << QList{tx("Salaire", 1000, T::Income)} << QList<Slice>{};
        QTest::newRow("no transaction") << QList<TransactionModel>{} << QList<Slice>{};
        QTest::newRow("every expense 0") << QList{tx("A", 0), tx("B", -0.0)} << QList<Slice>{};
        QTest::newRow("absolute amounts")
            << QList{tx("A", -50), tx("A", 50), tx("S", 500, T::Income)} << QList<Slice>{{"A", 100, "100%"}};
        QTest::newRow("empty category is Autre, by size")
            << QList{tx("", 10), tx("X", 30), tx("", 10)}
            << QList<Slice>{{"X", 30, "60%"}, {"Autre", 20, "40%"}};
        QTest::newRow("equal values keep the order met")
            << QList{tx("B", 100), tx("A", 100)} << QList<Slice>{{"B", 100, "50%"}, {"A", 100, "50%"}};
        QTest::newRow("three equal: 33% each")
            << QList{tx("A", 1), tx("B", 1), tx("C", 1)}
            << QList<Slice>{{"A", 1, "33%"}, {"B", 1, "33%"}, {"C", 1, "33%"}};
        QTest::newRow("a category of 0 gets no slice")
            << QList{tx("A", 3), tx("Z", 0), tx("B", 1)} << QList<Slice>{{"A", 3, "75%"}, {"B", 1, "25%"}};
        QTest::newRow("halves go up")
            << QList{tx("A", 1), tx("B", 7)} << QList<Slice>{{"B", 7, "88%"}, {"A", 1, "13%"}};
        QTest::newRow("five categories: no Autres")
            << QList{tx("A", 5), tx("B", 4), tx("C", 3), tx("D", 2), tx("E", 1)}
            << QList<Slice>{
                   {"A", 5, "33%"}, {"B", 4, "27%"}, {"C", 3, "20%"}, {"D", 2, "13%"}, {"E", 1, "7%"}};
        QTest::newRow("six categories: four and Autres")
            << QList{tx("F", 1), tx("A", 6), tx("B", 5), tx("C", 4), tx("D", 3), tx("E", 2)}
            << QList<Slice>{
                   {"A", 6, "29%"}, {"B", 5, "24%"}, {"C", 4, "19%"}, {"D", 3, "14%"}, {"Autres", 3, "14%"}};
    }

    void slicesFromTransactions() {
        QFETCH(QList<TransactionModel>, transactions);
        QTEST(shownSlices(ExpenseSlices::fromTransactions(transactions)), "slices");
    }

    // Each slice has a colour of its own, and the white bold label drawn on it reads at 3:1.
    void sliceColoursAreDistinctAndCarryWhiteLabels() {
        QSet<QRgb> colours;
        for (int i = 0; i < ExpenseSlices::maxSlices; ++i) {
            const QColor colour = ExpenseSlices::colourOf(i);
            colours.insert(colour.rgba());
            QVERIFY2(Contrast::ratio(Qt::white, colour) >= Contrast::large, qPrintable(colour.name()));
        }
        QCOMPARE(colours.size(), ExpenseSlices::maxSlices);
        QCOMPARE(ExpenseSlices::colourOf(ExpenseSlices::maxSlices + 2),
                 ExpenseSlices::colourOf(ExpenseSlices::maxSlices - 1));
    }

    // Three slices: A from 0° to 180°, B from 180° to 270°, C from 270° to 360°.
    void hitTestFromTheCentre_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<int>("slice");

        QTest::newRow("centre") << QPointF(0, 0) << -1 << -1;
        QTest::newRow("inside the hole") << at(90, 29.9) << -1 << -1;
        QTest::newRow("hole's edge") << at(90, 30) << -1 << 0;
        QTest::newRow("first slice, below the centre") << at(90, 50) << -1 << 0;
        QTest::newRow("start of the ring") << at(0, 50) << -1 << 0;
        QTest::newRow("second slice") << at(200, 60) << -1 << 1;
        QTest::newRow("third slice") << at(300, 50) << -1 << 2;
        QTest::newRow("just before closing the ring") << at(359.9999, 50) << -1 << 2;
        QTest::newRow("outer edge") << at(300, 70) << -1 << 2;
        QTest::newRow("beyond the outer edge") << at(300, 75) << -1 << -1;
        QTest::newRow("a highlighted slice reaches further") << at(300, 75) << 2 << 2;
        QTest::newRow("only the highlighted one") << at(200, 75) << 2 << -1;
        QTest::newRow("beyond even a highlighted slice") << at(300, 81) << 2 << -1;
    }

    void hitTestFromTheCentre() {
        QFETCH(QPointF, point);
        QFETCH(int, highlighted);
        const QList<ChartData> slices{{"A", 2, 50}, {"B", 1, 25}, {"C", 1, 25}};
        QTEST(ExpenseSlices::hitTest(slices, point, highlighted), "slice");
    }

    void hitTestWithoutSlices() { QCOMPARE(ExpenseSlices::hitTest({}, at(45, 50), -1), -1); }
};

QTEST_GUILESS_MAIN(TestDashboardRules)
#include "tst_dashboard_rules.moc"
