#include "core/app_theme.h"
#include "features/analytics/analytics_texts.h"
#include "features/analytics/budget_groups.h"
#include "features/analytics/category_choices.h"
#include "features/analytics/monthly_trend.h"
#include "features/analytics/unforeseen_share.h"

#include <QTest>

namespace {
// A transaction as the tables write it: when, how much, which way, which label, unforeseen or not.
struct Tx {
    QString date;
    double amount = 0.0;
    TransactionType type = TransactionType::Expense;
    QString category = QStringLiteral("Courses");
    bool imprevu = false;
};

QList<TransactionModel> records(const QList<Tx>& rows) {
    QList<TransactionModel> result;
    int id = 0;
    for (const Tx& row : rows) {
        result.append(TransactionModel(QString::number(++id), row.category, QString(),
                                       IsoDateTime::parse(row.date), row.amount, row.type, row.imprevu));
    }
    return result;
}

Tx income(const QString& date, double amount, const QString& category = QStringLiteral("Salaire")) {
    return {date, amount, TransactionType::Income, category, false};
}

Tx expense(const QString& date, double amount, const QString& category = QStringLiteral("Courses")) {
    return {date, amount, TransactionType::Expense, category, false};
}

Tx unforeseen(const QString& date, double amount, const QString& category = QStringLiteral("Panne")) {
    return {date, amount, TransactionType::Expense, category, true};
}

QList<double> amounts(const QList<MonthAmount>& bars) {
    QList<double> result;
    for (const MonthAmount& bar : bars)
        result.append(bar.amount);
    return result;
}

QList<double> zeros(int count) {
    return QList<double>(count, 0.0);
}

// 15 March 2026: "Cette année" runs from April 2025 to March 2026.
const QDate midMarch(2026, 3, 15);
const QString allLabels;
} // namespace

class TestAnalyticsRules : public QObject {
    Q_OBJECT

private slots:
    void trendBuckets_data() {
        QTest::addColumn<QList<Tx>>("transactions");
        QTest::addColumn<TxPeriod>("period");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<QList<double>>("expected");

        QTest::newRow("this year, only this month's data: twelve buckets, the last one filled")
            << QList<Tx>{expense("2026-03-02T10:00:00", 500)} << TxPeriod::ThisYear << allLabels << midMarch
            << QDate(2025, 4, 1) << zeros(11) + QList<double>{500};
        QTest::newRow("3 derniers mois: two months ago, last month, this month")
            << QList<Tx>{expense("2025-12-20T10:00:00", 900), expense("2026-01-05T10:00:00", 100),
                         expense("2026-02-05T10:00:00", 200), expense("2026-03-05T10:00:00", 300)}
            << TxPeriod::Last3Months << allLabels << midMarch << QDate(2026, 1, 1)
            << QList<double>{100, 200, 300};
        QTest::newRow("months ago across the turn of the year")
            << QList<Tx>{expense("2025-12-31T23:59:00", 10), expense("2026-01-01T00:00:00", 20),
                         expense("2026-02-01T08:00:00", 30), expense("2025-11-30T12:00:00", 40)}
            << TxPeriod::Last3Months << allLabels << QDate(2026, 2, 10) << QDate(2025, 12, 1)
            << QList<double>{10, 20, 30};
        QTest::newRow("next month is counted nowhere")
            << QList<Tx>{expense("2026-04-01T00:00:00", 700)} << TxPeriod::ThisYear << allLabels << midMarch
            << QDate(2025, 4, 1) << zeros(12);
        QTest::newRow("exactly 12 months ago is counted nowhere in Cette année, 11 months ago is first")
            << QList<Tx>{expense("2025-03-31T23:00:00", 700), expense("2025-04-01T00:00:00", 60)}
            << TxPeriod::ThisYear << allLabels << midMarch << QDate(2025, 4, 1)
            << QList<double>{60} + zeros(11);
        QTest::newRow("incomes and expenses add their magnitudes: 300 + 200 gives 500")
            << QList<Tx>{income("2026-03-01T09:00:00", 300), expense("2026-03-03T09:00:00", 200)}
            << TxPeriod::ThisMonth << allLabels << midMarch << QDate(2026, 3, 1) << QList<double>{500};
        QTest::newRow("a negative amount counts by its magnitude")
            << QList<Tx>{expense("2026-03-03T09:00:00", -200)} << TxPeriod::ThisMonth << allLabels << midMarch
            << QDate(2026, 3, 1) << QList<double>{200};
        QTest::newRow("Mois dernier is the previous calendar month, not this one")
            << QList<Tx>{expense("2026-02-27T09:00:00", 80), expense("2026-03-01T09:00:00", 5)}
            << TxPeriod::LastMonth << allLabels << midMarch << QDate(2026, 2, 1) << QList<double>{80};
        QTest::newRow("Mois dernier in January is December of the year before")
            << QList<Tx>{expense("2025-12-05T09:00:00", 100), expense("2026-01-03T09:00:00", 50)}
            << TxPeriod::LastMonth << allLabels << QDate(2026, 1, 15) << QDate(2025, 12, 1)
            << QList<double>{100};
        QTest::newRow("Ce mois is this month alone")
            << QList<Tx>{expense("2025-12-05T09:00:00", 100), expense("2026-01-03T09:00:00", 50)}
            << TxPeriod::ThisMonth << allLabels << QDate(2026, 1, 15) << QDate(2026, 1, 1)
            << QList<double>{50};
        QTest::newRow("Tous covers twelve months like Cette année")
            << QList<Tx>{expense("2025-04-01T00:00:00", 60), expense("2024-01-01T00:00:00", 9)}
            << TxPeriod::All << allLabels << midMarch << QDate(2025, 4, 1) << QList<double>{60} + zeros(11);
        QTest::newRow("a category limits the trend to its label exactly")
            << QList<Tx>{expense("2026-03-02T10:00:00", 500, "Loyer"),
                         expense("2026-03-03T10:00:00", 40, "loyer"),
                         expense("2026-03-04T10:00:00", 7, "Courses")}
            << TxPeriod::ThisMonth << QStringLiteral("Loyer") << midMarch << QDate(2026, 3, 1)
            << QList<double>{500};
        QTest::newRow("a UTC date keeps its UTC month")
            << QList<Tx>{expense("2026-02-28T23:30:00Z", 11)} << TxPeriod::Last3Months << allLabels
            << midMarch << QDate(2026, 1, 1) << QList<double>{0, 11, 0};
    }

    void trendBuckets() {
        QFETCH(QList<Tx>, transactions);
        QFETCH(TxPeriod, period);
        QFETCH(QString, category);
        QFETCH(QDate, today);
        QFETCH(QDate, firstMonth);
        QFETCH(QList<double>, expected);

        const QList<MonthAmount> bars =
            MonthlyTrend::fromTransactions(records(transactions), period, category, today);
        QCOMPARE(amounts(bars), expected);
        for (qsizetype i = 0; i < bars.size(); ++i)
            QCOMPARE(bars[i].month, firstMonth.addMonths(int(i)));
    }

    void barHeight_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("height");

        QTest::newRow("the largest bar") << 500.0 << 500.0 << 144.0;
        QTest::newRow("half the largest") << 250.0 << 500.0 << 74.0;
        QTest::newRow("nothing beside something") << 0.0 << 500.0 << 4.0;
        QTest::newRow("every value 0") << 0.0 << 0.0 << 4.0;
        QTest::newRow("a negative value draws as 0") << -50.0 << 100.0 << 4.0;
    }

    void barHeight() {
        QFETCH(double, value);
        QFETCH(double, max);
        QTEST(MonthlyTrend::barHeight(value, max), "height");
    }

    void onlyThisMonthGivesOneFullBarAndElevenLowOnes() {
        const QList<MonthAmount> bars = MonthlyTrend::fromTransactions(
            records({expense("2026-03-02T10:00:00", 1234)}), TxPeriod::ThisYear, QString(), midMarch);
        const double max = MonthlyTrend::largest(bars);
        QList<double> heights;
        for (const MonthAmount& bar : bars)
            heights.append(MonthlyTrend::barHeight(bar.amount, max));
        QCOMPARE(heights, QList<double>(11, 4.0) + QList<double>{144.0});
    }

    void summarySeries_data() {
        QTest::addColumn<QList<double>>("monthly");
        QTest::addColumn<QDate>("firstMonth");

        QTest::newRow("no transactions, no figures: no bars") << QList<double>() << QDate();
        QTest::newRow("twelve figures end with this month")
            << QList<double>{3, 6, 4, 8, 5, 7, 9, 4, 6, 5, 7, 8} << QDate(2025, 4, 1);
        QTest::newRow("any number of figures is drawn as it stands")
            << QList<double>{1, 2.5} << QDate(2026, 2, 1);
    }

    void summarySeries() {
        QFETCH(QList<double>, monthly);
        QFETCH(QDate, firstMonth);
        const QList<MonthAmount> bars = MonthlyTrend::fromSummary(monthly, midMarch);
        QCOMPARE(amounts(bars), monthly);
        for (qsizetype i = 0; i < bars.size(); ++i)
            QCOMPARE(bars[i].month, firstMonth.addMonths(int(i)));
    }

    void unforeseenShare_data() {
        QTest::addColumn<QList<Tx>>("transactions");
        QTest::addColumn<TxPeriod>("period");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QVariantList>("shares"); // per month; null: no expenses, no share
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<double>("unforeseenAmount");

        const QVariant none;
        QTest::newRow("each month's share of its own expenses; a month without expenses has none")
            << QList<Tx>{expense("2026-01-10T10:00:00", 750), unforeseen("2026-01-12T10:00:00", 250),
                         income("2026-02-01T10:00:00", 5000), expense("2026-03-01T10:00:00", 400)}
            << TxPeriod::Last3Months << allLabels << QVariantList{0.25, none, 0.0} << QVariant(250.0 / 1400.0)
            << 250.0;
        QTest::newRow("an income marked unforeseen is no unforeseen expense")
            << QList<Tx>{expense("2026-03-01T10:00:00", 100),
                         Tx{"2026-03-02T10:00:00", 900, TransactionType::Income, "Prime", true}}
            << TxPeriod::ThisMonth << allLabels << QVariantList{0.0} << QVariant(0.0) << 0.0;
        QTest::newRow("all of a month unforeseen")
            << QList<Tx>{unforeseen("2026-03-01T10:00:00", 120)} << TxPeriod::ThisMonth << allLabels
            << QVariantList{1.0} << QVariant(1.0) << 120.0;
        QTest::newRow("the trend's months: next month and 12 months ago count nowhere")
            << QList<Tx>{unforeseen("2026-04-01T10:00:00", 100), unforeseen("2025-03-31T10:00:00", 100),
                         expense("2026-03-01T10:00:00", 100)}
            << TxPeriod::ThisYear << allLabels << QVariantList(11, none) + QVariantList{0.0} << QVariant(0.0)
            << 0.0;
        QTest::newRow("Mois dernier is the previous calendar month")
            << QList<Tx>{unforeseen("2026-02-10T10:00:00", 30), expense("2026-02-11T10:00:00", 70),
                         unforeseen("2026-03-01T10:00:00", 500)}
            << TxPeriod::LastMonth << allLabels << QVariantList{0.3} << QVariant(0.3) << 30.0;
        QTest::newRow("the trend's category limit")
            << QList<Tx>{unforeseen("2026-03-01T10:00:00", 50, "Voiture"),
                         expense("2026-03-02T10:00:00", 150, "Voiture"),
                         unforeseen("2026-03-03T10:00:00", 800, "Santé")}
            << TxPeriod::ThisMonth << QStringLiteral("Voiture") << QVariantList{0.25} << QVariant(0.25)
            << 50.0;
        QTest::newRow("no expenses in the period: no share at all")
            << QList<Tx>{income("2026-03-01T10:00:00", 1000)} << TxPeriod::Last3Months << allLabels
            << QVariantList{none, none, none} << none << 0.0;
    }

    void unforeseenShare() {
        QFETCH(QList<Tx>, transactions);
        QFETCH(TxPeriod, period);
        QFETCH(QString, category);
        QFETCH(QVariantList, shares);
        QFETCH(QVariant, total);
        QFETCH(double, unforeseenAmount);

        const UnforeseenShare result = UnforeseenShare::of(records(transactions), period, category, midMarch);
        QVariantList actual;
        for (const MonthShare& month : result.months)
            actual.append(month.share() ? QVariant(*month.share()) : QVariant());
        QCOMPARE(actual, shares);
        QCOMPARE(result.share() ? QVariant(*result.share()) : QVariant(), total);
        QCOMPARE(result.unforeseen, unforeseenAmount);
    }

    void unforeseenBarHeight() {
        QCOMPARE(UnforeseenShare::barHeight(0.0), 4.0);
        QCOMPARE(UnforeseenShare::barHeight(0.5), 74.0);
        QCOMPARE(UnforeseenShare::barHeight(1.0), 144.0);
    }

    void budgetGroups_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("planned");
        QTest::addColumn<double>("actual");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QColor>("plannedColour");
        QTest::addColumn<QColor>("actualColour");
        QTest::addColumn<QString>("plannedTip");
        QTest::addColumn<QString>("actualTip");

        const QColor lightNeutral = QColor::fromRgba(0xFFE2E8F0);
        const QColor darkNeutral = QColor::fromRgba(0xFF334155);
        const QColor red = QColor::fromRgba(0xFFEF4444);
        const QColor primary = QColor::fromRgba(AppTheme::defaultPrimary);
        // The tooltip names the category in full, then the series and its amount.
        QTest::newRow("actual above planned is red")
            << "Alimentation" << 100.0 << 150.0 << false << "Ar" << lightNeutral << red
            << "Alimentation\nPrévu : 100 Ar"
            << "Alimentation\nRéel : 150 Ar";
        QTest::newRow("actual equal to planned is primary")
            << "Eau" << 100.0 << 100.0 << false << "Ar" << lightNeutral << primary << "Eau\nPrévu : 100 Ar"
            << "Eau\nRéel : 100 Ar";
        QTest::newRow("planned is neutral in the dark appearance")
            << "Loyer" << 200.0 << 50.0 << true << "Ar" << darkNeutral << primary << "Loyer\nPrévu : 200 Ar"
            << "Loyer\nRéel : 50 Ar";
        QTest::newRow("red in the dark appearance too")
            << "Loyer" << 200.0 << 250.0 << true << "Ar" << darkNeutral << red << "Loyer\nPrévu : 200 Ar"
            << "Loyer\nRéel : 250 Ar";
        QTest::newRow("amounts written in the currency")
            << "Électricité" << 30000.0 << 32000.4 << false << "€" << lightNeutral << red
            << QString::fromUtf8("Électricité\nPrévu : 30\u202F000,00 €")
            << QString::fromUtf8("Électricité\nRéel : 32\u202F000,40 €");
        QTest::newRow("equal as written is no overrun") << "Bus" << 0.3 << 0.1 + 0.2 << false << "€"
                                                        << lightNeutral << primary << "Bus\nPrévu : 0,30 €"
                                                        << "Bus\nRéel : 0,30 €";
    }

    void budgetGroups() {
        QFETCH(QString, category);
        QFETCH(double, planned);
        QFETCH(double, actual);
        QFETCH(bool, dark);
        QFETCH(QString, currency);
        const QColor primary = QColor::fromRgba(AppTheme::defaultPrimary);
        const ThemeData theme = dark ? AppTheme::darkTheme(primary) : AppTheme::lightTheme(primary);

        const AnalyticsSummary::BudgetVsActual members{{category, planned, actual}};
        const QList<BudgetGroup> groups =
            BudgetGroups::of(members, currency, theme, BudgetGroups::scaleOf(members));
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0].category, category);
        QTEST(groups[0].planned.colour, "plannedColour");
        QTEST(groups[0].actual.colour, "actualColour");
        QTEST(groups[0].planned.tip, "plannedTip");
        QTEST(groups[0].actual.tip, "actualTip");
    }

    void budgetGroupsShareOneScaleAndNameBothFigures() {
        const ThemeData theme = AppTheme::lightTheme(QColor::fromRgba(AppTheme::defaultPrimary));
        const AnalyticsSummary::BudgetVsActual members{
            {"Alimentation", 30000, 32000}, {"Eau", 8000, 0}, {"Loyer", 64000, 16000}};
        const ChartScale scale = BudgetGroups::scaleOf(members);
        QCOMPARE(scale.lines, (QList<double>{25000, 50000, 75000}));
        const QList<BudgetGroup> groups = BudgetGroups::of(members, QStringLiteral("Ar"), theme, scale);
        QCOMPARE(groups[2].planned.ratio, 64000.0 / 75000);
        QCOMPARE(groups[0].actual.ratio, 32000.0 / 75000);
        QCOMPARE(groups[1].actual.ratio, 0.0);
        QCOMPARE(groups[0].name,
                 QStringLiteral("Alimentation, prévu : 30\u202F000 Ar, réel : 32\u202F000 Ar"));
        const AnalyticsSummary::BudgetVsActual nothing{{"Rien", 0, 0}};
        QCOMPARE(BudgetGroups::of(nothing, QStringLiteral("Ar"), theme, BudgetGroups::scaleOf(nothing))[0]
                     .planned.ratio,
                 0.0);
    }

    // Three gridlines at round amounts, the top one at or above the largest value.
    void chartScale_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<QList<double>>("lines");
        QTest::newRow("32 000") << 32000.0 << QList<double>{12000, 24000, 36000};
        QTest::newRow("a round largest keeps its step") << 12000.0 << QList<double>{4000, 8000, 12000};
        QTest::newRow("16 500") << 16500.0 << QList<double>{6000, 12000, 18000};
        QTest::newRow("64 000") << 64000.0 << QList<double>{25000, 50000, 75000};
        QTest::newRow("below one") << 0.5 << QList<double>{0.2, 0.4, 0.6000000000000001};
        QTest::newRow("nothing to show") << 0.0 << QList<double>{};
        QTest::newRow("negative") << -5.0 << QList<double>{};
    }

    void chartScale() {
        QFETCH(double, largest);
        QFETCH(QList<double>, lines);
        const ChartScale scale = ChartScale::over(largest);
        QCOMPARE(scale.lines, lines);
        QCOMPARE(scale.top, lines.isEmpty() ? 0.0 : lines.last());
        if (!lines.isEmpty()) {
            QVERIFY(scale.top >= largest);
            QCOMPARE(scale.ratio(largest), largest / scale.top);
            QCOMPARE(scale.ratio(scale.top * 2), 1.0);
        }
    }

    void categoryChoices_data() {
        QTest::addColumn<QList<Tx>>("transactions");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("expected");

        const QList<Tx> some{
            expense("2026-03-01T10:00:00", 1, "Loyer"), expense("2026-03-02T10:00:00", 1, ""),
            income("2026-03-03T10:00:00", 1, "Salaire"), expense("2026-03-04T10:00:00", 1, "Loyer"),
            expense("2026-03-05T10:00:00", 1, "Courses")};
        QTest::newRow("distinct labels in order of first appearance, the empty label left out")
            << some << QString() << QStringList{"Loyer", "Salaire", "Courses"};
        QTest::newRow("a chosen label still among them")
            << some << "Salaire" << QStringList{"Loyer", "Salaire", "Courses"};
        QTest::newRow("a chosen label no longer carried stays at the end")
            << some << "Voyage" << QStringList{"Loyer", "Salaire", "Courses", "Voyage"};
        QTest::newRow("nothing loaded") << QList<Tx>() << QString() << QStringList();
    }

    void categoryChoices() {
        QFETCH(QList<Tx>, transactions);
        QFETCH(QString, chosen);
        QTEST(trendCategories(records(transactions), chosen), "expected");
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("month") << AnalyticsTexts::month(QDate(2026, 3, 1)) << "mars 2026";
        QTest::newRow("month with an accent") << AnalyticsTexts::month(QDate(2025, 8, 1)) << "août 2025";
        QTest::newRow("month and amount")
            << AnalyticsTexts::monthAmount(QDate(2026, 3, 1), 12500, QStringLiteral("Ar"))
            << "mars 2026 : 12\u202F500 Ar";
    }

    void texts() {
        QFETCH(QString, text);
        QTEST(text, "expected");
    }
};

QTEST_GUILESS_MAIN(TestAnalyticsRules)
#include "tst_analytics_rules.moc"
