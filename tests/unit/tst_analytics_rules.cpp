/*
 * Checks the figures and French wording behind the analytics charts, without any window. Monthly
 * totals are decoded from JSON, merged into trend buckets and summed; budgets are matched with
 * spending, then turned into bar pairs on a shared scale. Slots ending in `_data` fill a table,
 * and Qt Test runs the slot of the same name once per row, so column names and types must agree
 * between the two. The trend tests pass a fixed day as today, which keeps their results
 * independent of the clock.
 */
#include "features/analytics/analytics_texts.h"
#include "features/analytics/budget_groups.h"
#include "features/analytics/trend_series.h"
#include "json/decode_error.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// "2026-01" → January 2026 with its income and expenses, as the server sums a month.
MonthTotals month(const QString& name, double income, double expenses) {
    // The day is added because a month is held as the date of its first day: "2026-01" is read as
    // 2026-01-01. Text that gives no real date yields an invalid QDate, not an error.
    return {QDate::fromString(name + QStringLiteral("-01"), Qt::ISODate), income, expenses};
}

// Every month from `first` to `last` ("YYYY-MM"), with 10 of income and 20 of expenses each.
QList<MonthTotals> everyMonth(const QString& first, const QString& last) {
    QList<MonthTotals> months;
    const QDate end = month(last, 0, 0).month;
    // Both ends are included, so "2024-04" to "2026-03" gives 24 entries. Stepping from the first
    // of a month means addMonths never has to shorten a day such as the 31st.
    for (QDate start = month(first, 0, 0).month; start <= end; start = start.addMonths(1))
        months.append({start, 10, 20});
    return months;
}

QStringList labels(const QList<TrendBucket>& buckets) {
    QStringList result;
    for (const TrendBucket& bucket : buckets)
        result.append(bucket.label());
    return result;
}

// Taking a pointer to member lets one helper read income, expenses or unforeseen, in bucket order.
QList<double> series(const QList<TrendBucket>& buckets, double TrendBucket::*figure) {
    QList<double> result;
    for (const TrendBucket& bucket : buckets)
        result.append(bucket.*figure);
    return result;
}

// 15 March 2026.
const QDate midMarch(2026, 3, 15);
} // namespace

class TestAnalyticsRules : public QObject {
    Q_OBJECT

private slots:
    // The server's months become the trend's steps: the period's months up to today's, one by one
    // up to two years, then year by year, each with its income and expenses apart.
    void trendSeries_data() {
        QTest::addColumn<QList<MonthTotals>>("months");
        QTest::addColumn<QList<MonthTotals>>("unforeseen");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("income");
        QTest::addColumn<QList<double>>("expenses");
        QTest::addColumn<QList<double>>("unforeseenExpenses");

        // Index 3 is April: January to March keep 10 and 20, while April to December keep their
        // dates but drop to zero, like months of the year still to come.
        QList<MonthTotals> year = everyMonth("2026-01", "2026-12");
        for (qsizetype i = 3; i < year.size(); ++i)
            year[i] = {year[i].month, 0, 0};
        // Today is in March, so the nine zero months after it give no bucket. The single
        // unforeseen record lands on February by its month, and months without one get 0.
        QTest::newRow("Cette année: January to this month, the empty months after it left out")
            << year << QList<MonthTotals>{month("2026-02", 0, 5)} << QStringList{"janv.", "févr.", "mars"}
            << QList<double>{10, 10, 10} << QList<double>{20, 20, 20} << QList<double>{0, 5, 0};
        QList<MonthTotals> later = year;
        // Index 4 is May. Its expense of 7 pushes the end of the series past today, and April
        // stays at 0 because it now lies between two kept months.
        later[4] = {later[4].month, 0, 7};
        QTest::newRow("a record dated later in the year keeps the months up to its own")
            << later << QList<MonthTotals>{} << QStringList{"janv.", "févr.", "mars", "avr.", "mai"}
            << QList<double>{10, 10, 10, 0, 0} << QList<double>{20, 20, 20, 0, 7}
            << QList<double>{0, 0, 0, 0, 0};
        // The series ends with the period, not with today: March is not added after February.
        QTest::newRow("Mois dernier: the previous month alone")
            << QList<MonthTotals>{month("2026-02", 300, 200)} << QList<MonthTotals>{} << QStringList{"févr."}
            << QList<double>{300} << QList<double>{200} << QList<double>{0};
        // Only empty months at the end may go. Dropping December to February here would put
        // November right beside March on the chart.
        QTest::newRow("Tous: months without records between others stay, at 0")
            << QList<MonthTotals>{month("2025-11", 0, 40), month("2025-12", 0, 0), month("2026-01", 0, 0),
                                  month("2026-02", 0, 0), month("2026-03", 100, 0)}
            << QList<MonthTotals>{month("2025-11", 0, 40)}
            << QStringList{"nov.", "déc.", "janv.", "févr.", "mars"} << QList<double>{0, 0, 0, 0, 100}
            << QList<double>{40, 0, 0, 0, 0} << QList<double>{40, 0, 0, 0, 0};
        // The upper limit for monthly steps: April 2024 to March 2026 is exactly 24 months, and
        // labels then repeat from one year to the next.
        QTest::newRow("24 months stay months")
            << everyMonth("2024-04", "2026-03") << QList<MonthTotals>{}
            << QStringList{"avr.", "mai",   "juin",  "juil.", "août", "sept.", "oct.",  "nov.",
                           "déc.", "janv.", "févr.", "mars",  "avr.", "mai",   "juin",  "juil.",
                           "août", "sept.", "oct.",  "nov.",  "déc.", "janv.", "févr.", "mars"}
            << QList<double>(24, 10) << QList<double>(24, 20) << QList<double>(24, 0);
        // One month more switches to years. March to December 2024 is 10 months, so 100 and 200;
        // 2025 has 12, so 120 and 240; 2026 has 3, so 30 and 60. The unforeseen 3 and 4 both fall
        // in 2025 and add up to 7.
        QTest::newRow("25 months add up by calendar year")
            << everyMonth("2024-03", "2026-03")
            << QList<MonthTotals>{month("2025-06", 0, 3), month("2025-07", 0, 4)}
            << QStringList{"2024", "2025", "2026"} << QList<double>{100, 120, 30}
            << QList<double>{200, 240, 60} << QList<double>{0, 7, 0};
        // No months means no buckets; today's month is not invented to fill the chart.
        QTest::newRow("nothing at all") << QList<MonthTotals>{} << QList<MonthTotals>{} << QStringList{}
                                        << QList<double>{} << QList<double>{} << QList<double>{};
    }

    void trendSeries() {
        QFETCH(QList<MonthTotals>, months);
        QFETCH(QList<MonthTotals>, unforeseen);
        const QList<TrendBucket> buckets = TrendSeries::of(months, unforeseen, midMarch);
        // QTEST compares with the row's column of that name, so labels and the three figures are
        // checked separately and a failure names the one that differs.
        QTEST(labels(buckets), "labels");
        QTEST(series(buckets, &TrendBucket::income), "income");
        QTEST(series(buckets, &TrendBucket::expenses), "expenses");
        QTEST(series(buckets, &TrendBucket::unforeseen), "unforeseenExpenses");
    }

    void trendTotalsAndShares() {
        const QList<TrendBucket> buckets =
            TrendSeries::of({month("2026-01", 500, 0), month("2026-02", 0, 400), month("2026-03", 50, 300)},
                            {month("2026-02", 0, 100), month("2026-03", 0, 300)}, midMarch);
        // The largest value is sought among income and expenses together: January's income of 500
        // beats February's expenses of 400.
        QCOMPARE(TrendSeries::largest(buckets), 500.0);
        // January has no expenses to divide by, so its share is absent rather than 0. February
        // gives 100 / 400 = 0.25 and March 300 / 300 = 1.
        QCOMPARE(buckets[0].unforeseenShare(), std::nullopt);
        QCOMPARE(buckets[1].unforeseenShare(), 0.25);
        QCOMPARE(buckets[2].unforeseenShare(), 1.0);
        const TrendBucket total = TrendSeries::total(buckets);
        QCOMPARE(total.income, 550.0);
        QCOMPARE(total.expenses, 700.0);
        // The share of the total comes from the summed amounts, (100 + 300) / (400 + 300), about
        // 0.57. Averaging the monthly shares would give 0.625.
        QCOMPARE(total.unforeseenShare(), 400.0 / 700);
        QCOMPARE(buckets[1].title(), QStringLiteral("février 2026"));
        // January 2023 to March 2026 is 39 months, beyond the monthly limit, so the first bucket
        // is a whole year and its title is the year alone.
        QCOMPARE(TrendSeries::of(everyMonth("2023-01", "2026-03"), {}, midMarch).first().title(),
                 QStringLiteral("2023"));
    }

    void monthTotalsDecoding_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<MonthTotals>>("months");
        QTest::addColumn<bool>("fails");

        QTest::newRow("months in order")
            << QByteArray(R"([{"month":"2025-12","income":1500000,"expenses":57500},)"
                          R"({"month":"2026-01","income":0,"expenses":0}])")
            << QList<MonthTotals>{month("2025-12", 1500000, 57500), month("2026-01", 0, 0)} << false;
        // In the failing rows the list of months only fills its column; the test returns before
        // comparing it.
        QTest::newRow("not a list") << QByteArray(R"({"month":"2026-01"})") << QList<MonthTotals>{} << true;
        // The text has the shape of a month, but there is no month 13, so decoding must check the
        // date and not just the pattern.
        QTest::newRow("a month that is none")
            << QByteArray(R"([{"month":"2026-13","income":0,"expenses":0}])") << QList<MonthTotals>{} << true;
        // Without "expenses" the entry is refused; reading it as 0 would pass off a broken reply
        // as a month without spending.
        QTest::newRow("a missing figure")
            << QByteArray(R"([{"month":"2026-01","income":0}])") << QList<MonthTotals>{} << true;
    }

    void monthTotalsDecoding() {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        // A JSON document is read here as an object, so the row's text is wrapped under "b" to
        // obtain a QJsonValue, whether it is a list or an object.
        const QJsonValue body = QJsonDocument::fromJson("{\"b\":" + json + "}").object().value("b");
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, MonthTotals::listFromJson(body));
            return;
        }
        QTEST(MonthTotals::listFromJson(body), "months");
    }

    // The budgets' planned amounts against what the period spent in their category.
    void budgetsOverThePeriod() {
        // The 99999 figures must not appear in any result: they show that the actual amount is
        // replaced by the period's spending.
        const AnalyticsSummary::BudgetVsActual budgets{
            {"Alimentation", 30000, 99999}, {"Eau", 8000, 99999}, {"Loyer", 64000, 99999}};
        const QList<CategoryTotal> spent{{"Loyer", 128000, 2}, {"Alimentation", 32000, 9}, {"Taxi", 500, 1}};
        // Results follow the order of the budgets, not of the spending. Eau has no spending and
        // gets 0, and Taxi has no budget and is left out. The extra parentheses keep the macro
        // from splitting the braced list at its commas.
        QCOMPARE(BudgetGroups::overPeriod(budgets, spent, QString()),
                 (AnalyticsSummary::BudgetVsActual{
                     {"Alimentation", 30000, 32000}, {"Eau", 8000, 0}, {"Loyer", 64000, 128000}}));
        QCOMPARE(BudgetGroups::overPeriod(budgets, spent, QStringLiteral("Loyer")),
                 (AnalyticsSummary::BudgetVsActual{{"Loyer", 64000, 128000}}));
        // Choosing a category that has spending but no budget gives an empty list, not an entry
        // planned at 0.
        QCOMPARE(BudgetGroups::overPeriod(budgets, spent, QStringLiteral("Taxi")),
                 AnalyticsSummary::BudgetVsActual{});
    }

    void budgetGroups_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("planned");
        QTest::addColumn<double>("actual");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("actualColour");
        QTest::addColumn<QString>("plannedTip");
        QTest::addColumn<QString>("actualTip");

        const QString red = QStringLiteral("expense");
        const QString primary = QStringLiteral("primary");
        // The tooltip names the category in full, then the series and its amount.
        QTest::newRow("actual above planned is red")
            << "Alimentation" << 100.0 << 150.0 << "Ar" << red << "Alimentation\nPrévu : 100 Ar"
            << "Alimentation\nRéel : 150 Ar";
        // The limit case: red needs an actual amount strictly above the planned one.
        QTest::newRow("actual equal to planned is primary")
            << "Eau" << 100.0 << 100.0 << "Ar" << primary << "Eau\nPrévu : 100 Ar"
            << "Eau\nRéel : 100 Ar";
        QTest::newRow("actual below planned is primary")
            << "Loyer" << 200.0 << 50.0 << "Ar" << primary << "Loyer\nPrévu : 200 Ar"
            << "Loyer\nRéel : 50 Ar";
        // Euro amounts carry two decimals where ariary amounts have none. Thousands are separated
        // by U+202F, a narrow no-break space, so an ordinary space in the expected text would
        // fail.
        QTest::newRow("amounts written in the currency")
            << "Électricité" << 30000.0 << 32000.4 << "€" << red
            << QString::fromUtf8("Électricité\nPrévu : 30\u202F000,00 €")
            << QString::fromUtf8("Électricité\nRéel : 32\u202F000,40 €");
        // In doubles 0.1 + 0.2 is slightly more than 0.3, so comparing the raw values would paint
        // the bar red although both tooltips read 0,30 €.
        QTest::newRow("equal as written is no overrun")
            << "Bus" << 0.3 << 0.1 + 0.2 << "€" << primary << "Bus\nPrévu : 0,30 €"
            << "Bus\nRéel : 0,30 €";
    }

    void budgetGroups() {
        QFETCH(QString, category);
        QFETCH(double, planned);
        QFETCH(double, actual);
        QFETCH(QString, currency);

        const AnalyticsSummary::BudgetVsActual members{{category, planned, actual}};
        // The scale is computed first and handed in, so the bars are measured against whatever
        // members it was built from.
        const QList<BarPair> groups = BudgetGroups::of(members, currency, BudgetGroups::scaleOf(members));
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0].label, category);
        // The first bar of a pair is the planned amount and keeps this colour in every row; only
        // the second, the actual amount, changes with an overrun.
        QCOMPARE(groups[0].first.colourRole, QStringLiteral("cardBorder"));
        QTEST(groups[0].second.colourRole, "actualColour");
        QTEST(groups[0].first.tip, "plannedTip");
        QTEST(groups[0].second.tip, "actualTip");
    }

    void budgetGroupsShareOneScaleAndNameBothFigures() {
        const AnalyticsSummary::BudgetVsActual members{
            {"Alimentation", 30000, 32000}, {"Eau", 8000, 0}, {"Loyer", 64000, 16000}};
        const ChartScale scale = BudgetGroups::scaleOf(members);
        // The largest of all six figures is Loyer's planned 64000, which leads to steps of 25000.
        // Planned and actual bars of every category are then divided by the same 75000.
        QCOMPARE(scale.lines, (QList<double>{25000, 50000, 75000}));
        const QList<BarPair> groups = BudgetGroups::of(members, QStringLiteral("Ar"), scale);
        QCOMPARE(groups[2].first.ratio, 64000.0 / 75000);
        QCOMPARE(groups[0].second.ratio, 32000.0 / 75000);
        QCOMPARE(groups[1].second.ratio, 0.0);
        QCOMPARE(groups[0].name,
                 QStringLiteral("Alimentation, prévu : 30\u202F000 Ar, réel : 32\u202F000 Ar"));
        const AnalyticsSummary::BudgetVsActual nothing{{"Rien", 0, 0}};
        // With both figures at 0 there is no top to divide by, and the ratio must still be a plain
        // 0.
        QCOMPARE(
            BudgetGroups::of(nothing, QStringLiteral("Ar"), BudgetGroups::scaleOf(nothing))[0].first.ratio,
            0.0);
    }

    // Three gridlines at round amounts, the top one at or above the largest value.
    void chartScale_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<QList<double>>("lines");
        // A third of the largest value is rounded up to a round step: 32000 / 3 is about 10667,
        // giving 12000, and 64000 / 3 is about 21333, giving 25000.
        QTest::newRow("32 000") << 32000.0 << QList<double>{12000, 24000, 36000};
        QTest::newRow("a round largest keeps its step") << 12000.0 << QList<double>{4000, 8000, 12000};
        QTest::newRow("16 500") << 16500.0 << QList<double>{6000, 12000, 18000};
        QTest::newRow("64 000") << 64000.0 << QList<double>{25000, 50000, 75000};
        // The last figure is what 3 × 0.2 gives in doubles, which is not the same number as 0.6.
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
        // Without gridlines the top is 0, so the divisions below make sense only when there are
        // some.
        if (!lines.isEmpty()) {
            QVERIFY(scale.top >= largest);
            QCOMPARE(scale.ratio(largest), largest / scale.top);
            // A value above the top is capped at 1, so a bar cannot outgrow the chart.
            QCOMPARE(scale.ratio(scale.top * 2), 1.0);
        }
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("month") << AnalyticsTexts::month(QDate(2026, 3, 1)) << "mars 2026";
        QTest::newRow("month with an accent") << AnalyticsTexts::month(QDate(2025, 8, 1)) << "août 2025";
        // All twelve names are joined into one row; mars, mai, juin and août are written in full
        // and take no full stop.
        QTest::newRow("every short month name") << [] {
            QStringList names;
            for (int month = 1; month <= 12; ++month)
                names.append(AnalyticsTexts::shortMonth(QDate(2026, month, 1)));
            return names.join(u' ');
        }() << "janv. févr. mars avr. mai juin juil. août sept. oct. nov. déc.";
        QTest::newRow("series and amount")
            << AnalyticsTexts::seriesAmount(QStringLiteral("Revenus"), 12500, QStringLiteral("Ar"))
            << "Revenus : 12\u202F500 Ar";
    }

    void texts() {
        QFETCH(QString, text);
        QTEST(text, "expected");
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAnalyticsRules)
#include "tst_analytics_rules.moc"
