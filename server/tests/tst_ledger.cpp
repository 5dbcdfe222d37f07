/*
 * Checks the ledger part of the API: the balances and totals the server answers are compared with
 * sums over Records, the test's own copy of what it wrote. walk() collects a list window by
 * window; compareWalk() and compareSummary() recompute order, balances and totals, with a Keep
 * standing for the query's filters. Reading tests share an account filled in initTestCase, or a
 * second one filled on first use for the month edges, while tests that write sign up their own
 * user. The journal's pages, refused parameters and gzip replies are covered too.
 */
#include "fixture.h"
#include "raw_http.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

namespace {

// A transaction as the test wrote it, with the instant its date denotes.
struct Record {
    // 0 when the server refused the record, see created().
    qint64 id;
    // Milliseconds since the epoch, so records written with different offsets compare by instant.
    qint64 ms;
    QString category;
    QString type;
    bool imprevu;
    double amount;

    // Amounts are kept positive and the type gives the sign; anything but "entree" counts as
    // spending.
    double signedAmount() const { return type == "entree" ? amount : -amount; }
    // Equal instants are ordered by id. The seeded records contain such pairs, and without the
    // second key the running balances of the two would depend on the sort.
    bool operator<(const Record& other) const { return std::pair(ms, id) < std::pair(other.ms, other.id); }
};

// What a query keeps, in the test's own terms.
struct Keep {
    // An unset member filters nothing. A category that is set but empty is a filter of its own,
    // which keeps only the records whose category is empty.
    std::optional<QString> category = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<bool> imprevu = std::nullopt;
    // Both bounds are inclusive, and the defaults take in any instant. A designated initialiser
    // has to name the members in the order they are declared here.
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 to = std::numeric_limits<qint64>::max();

    bool operator()(const Record& r) const {
        return (!category || r.category == *category) && (!type || r.type == *type) &&
               (!imprevu || r.imprevu == *imprevu) && r.ms >= from && r.ms <= to;
    }
};

// The text has to carry Z or an offset: Qt reads a date without one in the time zone of the
// machine, and the expected instant would move with it.
qint64 instant(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// Encodes the UTF-8 bytes, so "Électricité" becomes %C3%89lectricit%C3%A9. Slashes and colons, as
// found in zone names and timestamps, are encoded as well.
QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The seeds go round this list, so 90 records give 18 for each name. The empty name counts as a
// category that a query can ask for.
const QStringList categories{"Loyer", "Courses", "Salaire", "Électricité", ""};

} // namespace

// Lets a Keep stand in a QTest data column. The macro has to be used at global scope, hence after
// the unnamed namespace has closed.
Q_DECLARE_METATYPE(Keep)

// Windows of transactions with their running balance, the totals of a period, and the journal in
// pages, checked against sums the test makes over the records it wrote.
class LedgerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsListTheLedgerWithItsBalance_data();
    void windowsListTheLedgerWithItsBalance();
    void balancesFollowUpdatesAndDeletions();
    void walkSurvivesWritesBetweenWindows();
    void summaryMatchesTheRows_data();
    void summaryMatchesTheRows();
    void trendAndCategoriesMatchTheRows();
    void monthsFollowTheClientTimeZone_data();
    void monthsFollowTheClientTimeZone();
    void zonedMonthsMatchTheRows_data();
    void zonedMonthsMatchTheRows();
    void refusesMalformedParameters_data();
    void refusesMalformedParameters();
    void manyCategoriesComeInTheOrderOfTheirFirstRecord();
    void journalComesInPages();
    void largeAnswersAreCompressed();

private:
    std::unique_ptr<ApiClient> signedUp();
    // Writes `count` transactions spread over eight years, with shared instants and every category.
    QList<Record> seed(ApiClient& client, int count, quint32 seed);
    // Writes records close to the UTC edges of the months from November 2025 to May 2026, where the
    // local edges of every zone fall, then moves and deletes some of them.
    static QList<Record> seedMonthEdges(ApiClient& client);
    static Record created(ApiClient& client, const QString& category, double amount, const QString& date,
                          const QString& type, bool imprevu);
    // Follows "next" from the first window to the last; fails on a repeated record.
    static QJsonArray walk(ApiClient& client, const QString& query, int limit);
    static void compareWalk(const QJsonArray& items, QList<Record> all, const Keep& keep, bool newestFirst);
    // Compares a summary with sums over the records `keep` keeps.
    static void compareSummary(const QJsonObject& summary, const QList<Record>& records, const Keep& keep);

    Fixture m_fixture;
    // Holds the 90 records that m_records mirrors. The tests only read through this client, since
    // a write would make the copy out of date for the tests that follow.
    std::unique_ptr<ApiClient> m_shared;
    QList<Record> m_records;
    // Filled by the first row of zonedMonthsMatchTheRows and reused by the others, with
    // m_edgeRecords as its copy.
    std::unique_ptr<ApiClient> m_edgeClient;
    QList<Record> m_edgeRecords;
    int m_users = 0;
};

void LedgerTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_shared = signedUp();
    QVERIFY(m_shared);
    // A fixed seed repeats the same random sequence on each run. seed() gives an empty list as
    // soon as one creation fails, which the size check below turns into a failure.
    m_records = seed(*m_shared, 90, 22);
    QCOMPARE(m_records.size(), 90);
}

// The counter makes each address new within the run. Null means that the sign-up did not succeed.
std::unique_ptr<ApiClient> LedgerTest::signedUp() {
    auto client = m_fixture.client();
    if (!client->signUp(QStringLiteral("ledger%1@example.org").arg(++m_users)))
        return nullptr;
    return client;
}

// Writes one transaction and returns the test's copy of it. A reply other than 201 gives id 0
// instead of failing here, so callers that depend on the record check the id.
Record LedgerTest::created(ApiClient& client, const QString& category, double amount, const QString& date,
                           const QString& type, bool imprevu) {
    const Reply reply = client.post("/transactions/", transactionBody(category, amount, date, type, imprevu));
    return {reply.status == 201 ? reply.object().value("id").toInteger() : 0,
            instant(date),
            category,
            type,
            imprevu,
            amount};
}

QList<Record> LedgerTest::seed(ApiClient& client, int count, quint32 seed) {
    QRandomGenerator random(seed);
    // Hours are drawn below 8 × 365 × 24 = 70080, so the dates run from 1 January 2019 to before
    // 30 December 2026, on whole seconds.
    const QDateTime start(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
    QList<Record> records;
    QString previous;
    for (int i = 0; i < count; ++i) {
        // Every fifth record shares the previous one's instant, written with another offset.
        QString date;
        // For example, 10:00:00.000Z is written again as 13:00:00.000+03:00. As the list of
        // categories also has five names, such a pair is an "Électricité" followed by an empty
        // category, and only the id tells their order.
        if (i % 5 == 4)
            date = QDateTime::fromString(previous, Qt::ISODateWithMs)
                       .toOffsetFromUtc(3 * 3600)
                       .toString(Qt::ISODateWithMs);
        else
            date = start.addSecs(qint64(random.bounded(8 * 365 * 24)) * 3600 + random.bounded(3600))
                       .toString(Qt::ISODateWithMs);
        previous = date;
        // Quarters add up exactly, so balances compare without tolerance.
        const double amount = random.bounded(1, 400000) * 0.25;
        const Record record = created(client, categories[i % categories.size()], amount, date,
                                      random.bounded(3) == 0 ? "entree" : "sortie", random.bounded(4) == 0);
        // Gives up at the first refusal: a copy holding a record the server does not have would
        // make later sums differ, far from the cause.
        if (record.id == 0)
            return {};
        records.append(record);
    }
    return records;
}

QJsonArray LedgerTest::walk(ApiClient& client, const QString& query, int limit) {
    QJsonArray items;
    QSet<qint64> seen;
    QString after;
    // The cap ends the walk if the cursor never becomes null. A reply without "next", for one,
    // leaves after empty, and the first window is asked for again.
    for (int window = 0; window < 1000; ++window) {
        // An encoded query may contain text such as %89, which arg() also takes for a place
        // marker. The limit still lands in the right place because arg() fills the lowest number,
        // here %2.
        QString path = QStringLiteral("/transactions/?%1&limit=%2").arg(query).arg(limit);
        if (!after.isEmpty())
            path += "&after=" + after;
        const Reply reply = client.get(path);
        const QJsonArray page = reply.object().value("items").toArray();
        // The empty list stands for failure, since QCOMPARE cannot leave a function that returns a
        // value. Callers notice because the expected ids are then missing.
        if (reply.status != 200 || page.size() > limit) {
            qWarning() << "window" << path << "answered" << reply.status << reply.body;
            return {};
        }
        for (const QJsonValue& item : page) {
            // A repeat is logged and still added to the list, so compareWalk() finds one id too
            // many and fails.
            if (seen.contains(item["id"].toInteger()))
                qWarning() << "record" << item["id"].toInteger() << "listed twice";
            seen.insert(item["id"].toInteger());
            items.append(item);
        }
        // Null marks the last window; otherwise the text goes into the next request as it came.
        const QJsonValue next = reply.object().value("next");
        if (next.isNull())
            return items;
        after = next.toString();
    }
    return items;
}

// Recomputes the ledger from the test's records and compares ids and balances. The balance runs
// over all records, and keep only picks which are listed: after an income of 100 and expenses of
// 30 and 20, a list holding just the last one shows 50, not -20. The records are taken by value
// because they get sorted here.
void LedgerTest::compareWalk(const QJsonArray& items, QList<Record> all, const Keep& keep, bool newestFirst) {
    std::sort(all.begin(), all.end());
    QList<qint64> expectedIds;
    QHash<qint64, double> balances;
    double running = 0.0;
    for (const Record& r : all) {
        running += r.signedAmount();
        balances.insert(r.id, running);
        if (keep(r))
            expectedIds.append(r.id);
    }
    // Only the listing is reversed. Balances are looked up by id, since a record has the balance
    // of its place in date order whichever way the list runs.
    if (newestFirst)
        std::reverse(expectedIds.begin(), expectedIds.end());
    QList<qint64> ids;
    for (const QJsonValue& item : items) {
        ids.append(item["id"].toInteger());
        // A failed QCOMPARE leaves just this helper, so a caller that must not go on has to ask
        // QTest::currentTestFailed().
        QCOMPARE(item["balance"].toDouble(), balances.value(item["id"].toInteger()));
    }
    QCOMPARE(ids, expectedIds);
}

void LedgerTest::windowsListTheLedgerWithItsBalance_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("limit");
    QTest::addColumn<Keep>("keep");
    QTest::addColumn<bool>("newestFirst");

    const QString from = "2021-03-01T00:00:00.000Z";
    const QString to = "2024-06-30T23:59:59.999Z";
    // Limit 7 cuts the 90 records into thirteen windows, the last with six; limit 11 below gives
    // nine windows, the last with two.
    QTest::newRow("everything, oldest first") << "order=date" << 7 << Keep{} << false;
    QTest::newRow("everything, newest first") << "order=-date" << 11 << Keep{} << true;
    // 500 is the largest limit accepted: refusesMalformedParameters expects 501 to be turned down.
    QTest::newRow("one window of all") << "order=date" << 500 << Keep{} << false;
    // The rows that name no order expect the oldest record first.
    QTest::newRow("a period") << QString("from=%1&to=%2").arg(from, to) << 5
                              << Keep{.from = instant(from), .to = instant(to)} << false;
    QTest::newRow("a category") << "category=" + encoded("Électricité") << 4
                                << Keep{.category = "Électricité"} << false;
    // The parameter with nothing behind it asks for the empty name, which is not the same as
    // leaving it out.
    QTest::newRow("the empty category") << "category=" << 4 << Keep{.category = QString("")} << false;
    QTest::newRow("income") << "type=entree" << 6 << Keep{.type = "entree"} << false;
    QTest::newRow("unforeseen, newest first")
        << "imprevu=true&order=-date" << 3 << Keep{.imprevu = true} << true;
    QTest::newRow("expenses of a category in a period")
        << QString("type=sortie&category=Loyer&from=%1&to=%2").arg(from, to) << 2
        << Keep{.category = "Loyer", .type = "sortie", .from = instant(from), .to = instant(to)} << false;
}

void LedgerTest::windowsListTheLedgerWithItsBalance() {
    QFETCH(QString, query);
    QFETCH(int, limit);
    QFETCH(Keep, keep);
    QFETCH(bool, newestFirst);
    const QJsonArray items = walk(*m_shared, query, limit);
    // walk() answers a failed request with an empty list too, and items.first() below needs an
    // element.
    QVERIFY(!items.isEmpty());
    compareWalk(items, m_records, keep, newestFirst);
    if (QTest::currentTestFailed())
        return;
    // Members of the contract's record are all there, beside the balance.
    const QJsonObject first = items.first().toObject();
    for (const char* member :
         {"id", "designation", "observation", "date", "amount", "transaction_type", "isImprevu", "balance"})
        QVERIFY2(first.contains(member), member);
}

void LedgerTest::balancesFollowUpdatesAndDeletions() {
    auto client = signedUp();
    QVERIFY(client);
    // The list is changed along with each write below, so it always describes the ledger the
    // server should hold.
    QList<Record> records = seed(*client, 40, 7);
    QCOMPARE(records.size(), 40);

    // Move a record years back and turn it into income; move another to a day of its own; delete two.
    const auto moved = [&](int index, const QString& date, const QString& type, double amount) {
        // The id stays while date, type and amount change, so the record has to leave its old
        // place in the running balance and enter at the new one.
        Record& r = records[index];
        const Reply reply = client->put(QString("/transactions/%1").arg(r.id),
                                        transactionBody("Déplacé", amount, date, type, false));
        r = {r.id, instant(date), "Déplacé", type, false, amount};
        return reply.status;
    };
    // 2018 lies before all seeded dates, so this income becomes the first record and the balances
    // of all others include its 1234.5.
    QCOMPARE(moved(30, "2018-02-10T10:00:00.000Z", "entree", 1234.5), 200);
    QCOMPARE(moved(3, "2026-11-30T23:59:59.999Z", "sortie", 99.25), 200);
    // 05:05 at +05:45 is 23:20 UTC on 4 May, the day before the one written.
    QCOMPARE(moved(12, "2023-05-05T05:05:05.000+05:45", "sortie", 0.25), 200);
    // The higher index goes first: removing 7 before 20 would shift the list, and records[20]
    // would then be another record.
    for (int index : {20, 7}) {
        QCOMPARE(client->remove(QString("/transactions/%1").arg(records[index].id)).status, 204);
        records.removeAt(index);
    }
    compareWalk(walk(*client, "order=date", 6), records, Keep{}, false);
    // A window of one puts a cursor between each two of the three moved records. The first must
    // show 1234.5, and the other two balances that include records the filter leaves out.
    compareWalk(walk(*client, "category=" + encoded("Déplacé"), 1), records, Keep{.category = "Déplacé"},
                false);

    // Emptied again, the ledger starts from zero.
    for (const Record& r : records)
        QCOMPARE(client->remove(QString("/transactions/%1").arg(r.id)).status, 204);
    // A balance other than 10 would mean that something of the 38 records just deleted was still
    // in the sums.
    const Record alone = created(*client, "Seul", 10.0, "2022-01-01T00:00:00.000Z", "entree", false);
    const QJsonArray items = walk(*client, "order=date", 5);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]["id"].toInteger(), alone.id);
    QCOMPARE(items[0]["balance"].toDouble(), 10.0);
}

void LedgerTest::walkSurvivesWritesBetweenWindows() {
    auto client = signedUp();
    QVERIFY(client);
    QList<Record> records;
    // One record a day at noon, so index i is day i + 1 of April and the first window of eight
    // ends on the 8th.
    for (int day = 1; day <= 24; ++day)
        records.append(created(*client, "Courses", day,
                               QString("2025-04-%1T12:00:00.000Z").arg(day, 2, 10, QChar('0')), "sortie",
                               false));

    Reply reply = client->get("/transactions/?order=date&limit=8");
    QList<qint64> seen;
    for (const QJsonValue& item : reply.object()["items"].toArray())
        seen.append(item["id"].toInteger());
    QCOMPARE(seen.size(), 8);

    // Before the next window: one row written before the cursor, one after; one row already seen
    // deleted and one not yet seen.
    created(*client, "Courses", 1.0, "2025-04-02T13:00:00.000Z", "sortie", false);
    // Comes right after records[19], which is 20 April at noon, so it belongs in a window still to
    // be read.
    const Record later = created(*client, "Courses", 1.0, "2025-04-20T13:00:00.000Z", "sortie", false);
    // Index 3 is 4 April, already read; index 15 is 16 April, still to come.
    QCOMPARE(client->remove(QString("/transactions/%1").arg(records[3].id)).status, 204);
    QCOMPARE(client->remove(QString("/transactions/%1").arg(records[15].id)).status, 204);

    QString after = reply.object()["next"].toString();
    // A null next turns into an empty string, which ends the loop.
    while (!after.isEmpty()) {
        reply = client->get("/transactions/?order=date&limit=8&after=" + after);
        QCOMPARE(reply.status, 200);
        for (const QJsonValue& item : reply.object()["items"].toArray())
            seen.append(item["id"].toInteger());
        after = reply.object()["next"].toString();
    }
    QList<qint64> expected;
    // The expected list is what a reader walking in date order meets: 16 April is gone, the late
    // row follows 20 April, and the row of 2 April, written behind the cursor, does not appear. 4
    // April stays, as it was read before its deletion.
    for (int i = 0; i < 24; ++i) {
        if (i != 15)
            expected.append(records[i].id);
        if (i == 19)
            expected.append(later.id);
    }
    QCOMPARE(seen, expected);
}

void LedgerTest::summaryMatchesTheRows_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<Keep>("keep");

    const QString from = "2020-07-15T08:00:00.000Z";
    const QString to = "2025-02-01T00:00:00.000Z";
    QTest::newRow("all time") << "" << Keep{};
    QTest::newRow("a period") << QString("from=%1&to=%2").arg(from, to)
                              << Keep{.from = instant(from), .to = instant(to)};
    QTest::newRow("from only") << "from=" + from << Keep{.from = instant(from)};
    QTest::newRow("a category in a period")
        << QString("category=Courses&from=%1&to=%2").arg(from, to)
        << Keep{.category = "Courses", .from = instant(from), .to = instant(to)};
    QTest::newRow("unforeseen expenses")
        << "imprevu=true&type=sortie" << Keep{.type = "sortie", .imprevu = true};
    // No record falls in the period, so count, income and expenses are 0 and the categories empty,
    // while balance_before is the sum of the whole ledger.
    QTest::newRow("an empty period") << "from=2030-01-01T00:00:00Z"
                                     << Keep{.from = instant("2030-01-01T00:00:00Z")};
}

void LedgerTest::summaryMatchesTheRows() {
    QFETCH(QString, query);
    QFETCH(Keep, keep);
    const Reply reply = m_shared->get("/transactions/summary?" + query);
    QCOMPARE(reply.status, 200);
    compareSummary(reply.object(), m_records, keep);
}

// Recomputes a summary from the records. Sorting comes first because the categories are expected
// in the order of their first kept record.
void LedgerTest::compareSummary(const QJsonObject& summary, const QList<Record>& records, const Keep& keep) {
    QList<Record> sorted = records;
    std::sort(sorted.begin(), sorted.end());
    qint64 count = 0;
    double income = 0.0;
    double expenses = 0.0;
    double before = 0.0;
    // The array holds the order of first appearance, which the hash of counts cannot give.
    QJsonArray names;
    QHash<QString, int> counts;
    for (const Record& r : sorted) {
        // Stands before the filter check because balance_before ignores category, type and
        // imprevu: with category=Courses it still sums the earlier salaries and rents. Without a
        // from, the bound is the lowest instant and the sum stays 0.
        if (r.ms < keep.from)
            before += r.signedAmount();
        if (!keep(r))
            continue;
        ++count;
        (r.type == "entree" ? income : expenses) += r.amount;
        if (!counts.contains(r.category))
            names.append(r.category);
        ++counts[r.category];
    }
    QJsonArray expectedCategories;
    for (const QJsonValue& name : names)
        expectedCategories.append(QJsonObject{{"name", name}, {"count", counts[name.toString()]}});

    QCOMPARE(summary["count"].toInteger(), count);
    QCOMPARE(summary["income"].toDouble(), income);
    QCOMPARE(summary["expenses"].toDouble(), expenses);
    QCOMPARE(summary["net"].toDouble(), income - expenses);
    QCOMPARE(summary["balance_before"].toDouble(), before);
    QCOMPARE(summary["categories"].toArray(), expectedCategories);
}

void LedgerTest::trendAndCategoriesMatchTheRows() {
    const QTimeZone zone("Indian/Antananarivo");
    // Dates without offset are read in tz, so the range starts at midnight in Antananarivo, which
    // is 21:00 UTC on 31 October 2021.
    const QString range = "from=2021-11-01&to=2023-02-28T23:59:59.999&tz=Indian/Antananarivo";
    const QJsonArray trend = m_shared->get("/analytics/trend?" + range).array();
    QCOMPARE(trend.size(), 16); // November 2021 to February 2023, empty months included
    QMap<QString, std::pair<double, double>> months;
    for (const Record& r : m_records) {
        // The month is taken in the client's zone: 22:00 UTC on 31 October is already 1 November
        // there. Names written yyyy-MM sort like the dates, so comparing text is enough for the
        // range.
        const QString month = QDateTime::fromMSecsSinceEpoch(r.ms, zone).toString("yyyy-MM");
        if (month >= "2021-11" && month <= "2023-02")
            (r.type == "entree" ? months[month].first : months[month].second) += r.amount;
    }
    // Walks the calendar beside the reply, so a missing or misplaced month shows. months.value()
    // gives zeros for a month without records.
    QDate month(2021, 11, 1);
    for (const QJsonValue& entry : trend) {
        const QString name = month.toString("yyyy-MM");
        QCOMPARE(entry["month"].toString(), name);
        QCOMPARE(entry["income"].toDouble(), months.value(name).first);
        QCOMPARE(entry["expenses"].toDouble(), months.value(name).second);
        month = month.addMonths(1);
    }

    const QJsonArray ring = m_shared->get("/analytics/categories?" + range).array();
    // This reply covers spending only, so income is left out of the expected sums.
    QMap<QString, std::pair<double, qint64>> spent;
    for (const Record& r : m_records) {
        const QString name = QDateTime::fromMSecsSinceEpoch(r.ms, zone).toString("yyyy-MM");
        if (r.type == "sortie" && name >= "2021-11" && name <= "2023-02") {
            spent[r.category].first += r.amount;
            ++spent[r.category].second;
        }
    }
    QCOMPARE(ring.size(), spent.size());
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QString category = ring[i]["category"].toString();
        QVERIFY2(spent.contains(category), qPrintable(category));
        QCOMPARE(ring[i]["amount"].toDouble(), spent[category].first);
        QCOMPARE(ring[i]["count"].toInteger(), spent[category].second);
        // Amounts must not grow from one entry to the next; equal ones may stand in either order.
        if (i > 0)
            QVERIFY(ring[i - 1]["amount"].toDouble() >= ring[i]["amount"].toDouble());
    }
}

void LedgerTest::monthsFollowTheClientTimeZone_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("month");

    QTest::newRow("23:30 on the 31st in Antananarivo") << "2026-01-31T23:30:00+03:00"
                                                       << "Indian/Antananarivo"
                                                       << "2026-01";
    QTest::newRow("the same instant in UTC") << "2026-01-31T23:30:00+03:00"
                                             << "UTC"
                                             << "2026-01";
    // 00:30 less three hours is 21:30 UTC on 28 February, so the same instant counts for March
    // here and for February in the next row.
    QTest::newRow("00:30 on the 1st in Antananarivo, still the month before in UTC")
        << "2026-03-01T00:30:00+03:00"
        << "Indian/Antananarivo"
        << "2026-03";
    QTest::newRow("… in UTC") << "2026-03-01T00:30:00+03:00"
                              << "UTC"
                              << "2026-02";
    QTest::newRow("23:30 on the 31st in New York") << "2026-01-31T23:30:00-05:00"
                                                   << "America/New_York"
                                                   << "2026-01";
    // 23:30 at five hours behind UTC is 04:30 UTC on 1 February.
    QTest::newRow("… already February in UTC") << "2026-01-31T23:30:00-05:00"
                                               << "UTC"
                                               << "2026-02";
    QTest::newRow("summer time in Paris") << "2026-06-30T23:30:00+02:00"
                                          << "Europe/Paris"
                                          << "2026-06";
}

void LedgerTest::monthsFollowTheClientTimeZone() {
    QFETCH(QString, date);
    QFETCH(QString, zone);
    QFETCH(QString, month);
    auto client = signedUp();
    QVERIFY(client);
    // A refused creation has id 0 and fails here.
    QVERIFY(created(*client, "Loyer", 300.0, date, "sortie", false).id);

    const QJsonArray trend =
        client->get("/analytics/trend?from=2025-12-01&to=2026-07-31T23:59:59.999&tz=" + zone).array();
    // December 2025 to July 2026 makes eight months. One of them shows the 300, and the others
    // have to be listed with 0.
    QCOMPARE(trend.size(), 8);
    for (const QJsonValue& entry : trend)
        QCOMPARE(entry["expenses"].toDouble(), entry["month"].toString() == month ? 300.0 : 0.0);

    // A period given without offset is read in the zone too.
    const QDate first = QDate::fromString(month + "-01", Qt::ISODate);
    // The last day is found by going one month on and one day back: from 2026-02-01 to 2026-03-01,
    // then to 2026-02-28.
    const QString period =
        QString("from=%1&to=%2T23:59:59.999&tz=%3")
            .arg(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate), zone);
    QCOMPARE(client->get("/transactions/summary?" + period).object()["expenses"].toDouble(), 300.0);
    // A period without a limit already gives an object with "items", whereas the bare path answers
    // with a plain array, as tst_isolation.cpp reads it.
    const QJsonArray window = client->get("/transactions/?" + period).object()["items"].toArray();
    QCOMPARE(window.size(), 1);
}

QList<Record> LedgerTest::seedMonthEdges(ApiClient& client) {
    QRandomGenerator random(31);
    QList<Record> records;
    // Shares the random sequence and the list with the loops below. It returns false when the
    // server refused the record, and the seeding then ends with an empty list.
    const auto add = [&](const QString& date) {
        const double amount = random.bounded(1, 40000) * 0.25;
        records.append(created(client, categories[records.size() % categories.size()], amount, date,
                               random.bounded(3) == 0 ? "entree" : "sortie", random.bounded(4) == 0));
        return records.last().id != 0;
    };
    // The last and first instants of months in zones with whole, half and three-quarter hour offsets,
    // on both sides of a change of summer time.
    for (const char* date :
         {"2026-01-31T23:30:00.000+05:30", "2026-01-31T23:30:00.000+03:00", "2026-02-01T00:00:00.000+05:45",
          "2026-02-28T23:59:59.999+05:45", "2026-02-28T23:30:00.000+01:00", "2026-03-31T23:30:00.000+02:00",
          "2026-04-01T00:00:00.000+02:00", "2025-11-30T23:30:00.000-03:30", "2026-03-31T23:30:00.000-02:30",
          "2026-03-31T23:45:00.000+11:00"}) {
        if (!add(date))
            return {};
    }
    for (int month = 0; month < 7; ++month) {
        // Seven edges, from 1 November 2025 to 1 May 2026, with eight records each; together with
        // the ten written above that makes 66.
        const QDateTime edge(QDate(2025, 11, 1).addMonths(month), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < 8; ++i) {
            // Up to 15 hours to either side of midnight UTC takes in the local midnights of the
            // tested zones, the farthest being Pacific/Chatham, 13 h 45 min ahead in summer.
            const qint64 offsetMs =
                qint64(random.bounded(-15 * 3600, 15 * 3600)) * 1000 + random.bounded(1000);
            if (!add(edge.addMSecs(offsetMs).toString(Qt::ISODateWithMs)))
                return {};
        }
    }
    // Moves across month edges and kinds, then deletions, each leaving the checkpoints it touched.
    for (int index : {0, 11, 23, 35, 47}) {
        Record& r = records[index];
        // The shift back grows with the index, from 1931 seconds, about 32 minutes, at index 0 to
        // 48 × 1931 = 92688 seconds, nearly 26 hours, at index 47.
        const QDateTime moved = QDateTime::fromMSecsSinceEpoch(r.ms, Qt::UTC).addSecs(-(index + 1) * 1931);
        const QString date = moved.toString(Qt::ISODateWithMs);
        // Swapping the kind means that the income of one month and the expenses of another, or of
        // the same one, have to change together.
        const QString type = r.type == "entree" ? "sortie" : "entree";
        if (client
                .put(QString("/transactions/%1").arg(r.id),
                     transactionBody(r.category, r.amount + 1.0, date, type, r.imprevu))
                .status != 200)
            return {};
        // Adding 1.0 keeps the amount a multiple of a quarter, so the sums stay exact.
        r = {r.id, instant(date), r.category, type, r.imprevu, r.amount + 1.0};
    }
    // The indices fall from one to the next, so a removal does not shift those still to come. 62
    // records remain.
    for (int index : {50, 30, 5, 2}) {
        if (client.remove(QString("/transactions/%1").arg(records[index].id)).status != 204)
            return {};
        records.removeAt(index);
    }
    return records;
}

void LedgerTest::zonedMonthsMatchTheRows_data() {
    QTest::addColumn<QString>("zone");
    // The zones have whole, half and three-quarter hour offsets, some with summer time and some
    // without; on Lord Howe the summer shift is only half an hour.
    for (const char* zone : {"UTC", "Indian/Antananarivo", "Asia/Kolkata", "Asia/Kathmandu", "Europe/Paris",
                             "America/St_Johns", "Australia/Lord_Howe", "Pacific/Chatham"})
        QTest::newRow(zone) << QString(zone);
}

void LedgerTest::zonedMonthsMatchTheRows() {
    QFETCH(QString, zone);
    // Whichever row runs first seeds the account, so a single zone can also be run alone.
    if (!m_edgeClient) {
        m_edgeClient = signedUp();
        QVERIFY(m_edgeClient);
        m_edgeRecords = seedMonthEdges(*m_edgeClient);
        QVERIFY(!m_edgeRecords.isEmpty());
    }
    const QTimeZone timeZone(zone.toLatin1());
    // Fails when the machine's time zone data lacks the zone, as the expected bounds below are
    // computed with it.
    QVERIFY(timeZone.isValid());

    const QJsonArray trend =
        m_edgeClient->get("/analytics/trend?from=2025-11-01&to=2026-04-30T23:59:59.999&tz=" + encoded(zone))
            .array();
    QCOMPARE(trend.size(), 6);
    for (const QJsonValue& entry : trend) {
        const QDate first = QDate::fromString(entry["month"].toString() + "-01", Qt::ISODate);
        const QString period = QString("from=%1&to=%2T23:59:59.999&tz=%3")
                                   .arg(first.toString(Qt::ISODate),
                                        first.addMonths(1).addDays(-1).toString(Qt::ISODate), encoded(zone));
        const QJsonObject summary = m_edgeClient->get("/transactions/summary?" + period).object();
        // The upper bound is inclusive, so the month ends one millisecond before local midnight of
        // the next first. Both ends are built in the zone because a change of summer time alters
        // the length of a month: March 2026 in Paris lacks an hour.
        const Keep month{.from = QDateTime(first, QTime(0, 0), timeZone).toMSecsSinceEpoch(),
                         .to = QDateTime(first.addMonths(1), QTime(0, 0), timeZone).toMSecsSinceEpoch() - 1};
        compareSummary(summary, m_edgeRecords, month);
        if (QTest::currentTestFailed())
            return;
        // Trend and summary have to agree with each other on every month, not just with the
        // records.
        QCOMPARE(entry["income"].toDouble(), summary["income"].toDouble());
        QCOMPARE(entry["expenses"].toDouble(), summary["expenses"].toDouble());
    }
}

void LedgerTest::refusesMalformedParameters_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("window of none") << "/transactions/?order=date&limit=0";
    QTest::newRow("window over 500") << "/transactions/?order=date&limit=501";
    QTest::newRow("unknown order") << "/transactions/?order=amount";
    QTest::newRow("imprevu not a boolean") << "/transactions/?imprevu=1";
    QTest::newRow("unknown type") << "/transactions/?type=transfert";
    QTest::newRow("forged cursor") << "/transactions/?order=date&after=bm90LWEtY3Vyc29y";
    QTest::newRow("cursor of the journal") << "/transactions/?order=date&after=" + encoded("MTI");
    // A window moves on by cursor, and a count of rows to skip is refused beside an order.
    QTest::newRow("skip in a window") << "/transactions/?order=date&skip=20";
    QTest::newRow("unreadable date") << "/transactions/?from=yesterday";
    QTest::newRow("unknown zone") << "/transactions/summary?tz=Mars/Olympus_Mons";
    // A from later than to is an error here and not an empty period.
    QTest::newRow("period upside down") << "/transactions/summary?from=2026-02-01&to=2026-01-01";
    // January 1990 to January 2026 would be 433 entries, since the trend lists empty months too.
    QTest::newRow("trend of a century") << "/analytics/trend?from=1990-01-01&to=2026-01-01";
    QTest::newRow("journal page of none") << "/history/?limit=0";
    QTest::newRow("journal cursor") << "/history/?before=%25%25";
    QTest::newRow("count since when") << "/history/count?since=later";
}

void LedgerTest::refusesMalformedParameters() {
    QFETCH(QString, path);
    const Reply reply = m_shared->get(path);
    // 422 tells a parameter that is not accepted from a path that does not exist, which gets 404.
    QCOMPARE(reply.status, 422);
    QVERIFY(reply.hasDetail());
}

// Beyond a few categories the summary finds each one's first record in one pass: the order, counts
// and period are those of the few-category way.
void LedgerTest::manyCategoriesComeInTheOrderOfTheirFirstRecord() {
    auto client = signedUp();
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    // Labels written newest first, so that the order of the ids is not the order of the dates; each
    // label twice, and one record before the period.
    constexpr int labels = 40;
    // The first copy of label i lies i hours after the start and the second 40 hours later, so
    // first records follow the label number: label 0 at 09:00 on 1 March, label 39 at 00:00 on 3
    // March. Written from 39 down, the labels would come out reversed if the server went by id.
    for (int i = labels - 1; i >= 0; --i) {
        for (int copy = 0; copy < 2; ++copy)
            QVERIFY(created(*client, QStringLiteral("Libellé %1").arg(i), 10,
                            start.addSecs(3600 * (i + copy * labels)).toString(Qt::ISODateWithMs), "sortie",
                            false)
                        .id != 0);
    }
    // Lies before the period, so it must add neither a name nor anything to the count.
    QVERIFY(created(*client, QStringLiteral("Avant"), 10, "2026-02-01T00:00:00.000Z", "sortie", false).id !=
            0);

    const QJsonObject summary = client->get("/transactions/summary?from=2026-03-01&tz=UTC").object();
    const QJsonArray names = summary["categories"].toArray();
    QCOMPARE(names.size(), labels);
    for (int i = 0; i < labels; ++i)
        QCOMPARE(names[i].toObject(),
                 (QJsonObject{{"name", QStringLiteral("Libellé %1").arg(i)}, {"count", 2}}));
    QCOMPARE(summary["count"].toInteger(), 2 * labels);
}

void LedgerTest::journalComesInPages() {
    auto client = signedUp();
    QVERIFY(client);
    // All seven carry the same transaction date, so that date cannot be what orders the journal.
    for (int i = 0; i < 7; ++i)
        created(*client, QString("Entrée %1").arg(i), 10.0 + i, "2026-01-01T10:00:00.000Z", "sortie", false);
    // Without parameters the journal comes as a plain array, newest first; with a limit it is an
    // object of items and next.
    const QJsonArray whole = client->get("/history/").array();
    QCOMPARE(whole.size(), 7);

    Reply page = client->get("/history/?limit=3");
    QCOMPARE(page.status, 200);
    QJsonArray items = page.object()["items"].toArray();
    QCOMPARE(items.size(), 3);
    // An entry written between pages belongs before the first and does not shift the next ones.
    const QString since = whole.first()["timestamp"].toString();
    created(*client, "Après", 1.0, "2026-01-02T10:00:00.000Z", "sortie", false);
    while (!page.object()["next"].isNull()) {
        // The cursor goes back in time from the page before, so the pages hold 3, 3 and 1 entries
        // and "Après", written after the first page was read, stays out.
        page = client->get("/history/?limit=3&before=" + page.object()["next"].toString());
        QCOMPARE(page.status, 200);
        for (const QJsonValue& entry : page.object()["items"].toArray())
            items.append(entry);
    }
    QCOMPARE(items, whole);

    QCOMPARE(client->get("/history/count").object()["count"].toInteger(), 8);
    // The bound itself is not counted: the entry written at since is left out, and "Après" alone
    // remains.
    QCOMPARE(client->get("/history/count?since=" + encoded(since)).object()["count"].toInteger(), 1);
    QCOMPARE(client->get("/history/count?since=2999-01-01T00:00:00Z").object()["count"].toInteger(), 0);
}

void LedgerTest::largeAnswersAreCompressed() {
    // Uses a bare connection because Qt's own client asks for gzip and unpacks the reply, which
    // would hide both the plain case and the compressed size.
    const auto fetch = [&](const QByteArray& acceptEncoding) {
        RawConnection connection;
        connection.open(m_fixture.server().baseUrl());
        connection.send(rawRequest("GET", "/transactions/?order=date&limit=500",
                                   "Authorization: Bearer " + m_shared->token() + "\r\n" + acceptEncoding));
        return connection.readReply().value_or(RawReply{});
    };
    const RawReply plain = fetch({});
    // q=0 means that gzip is not wanted, so finding the word in the header is not enough to switch
    // compression on.
    const RawReply refused = fetch("Accept-Encoding: gzip;q=0, identity\r\n");
    // gzip need not be the first encoding offered to be chosen.
    const RawReply compressed = fetch("Accept-Encoding: br, gzip\r\n");
    QCOMPARE(plain.status, 200);
    QVERIFY(!plain.head.contains("Content-Encoding"));
    QCOMPARE(refused.body, plain.body);
    QVERIFY2(compressed.head.contains("Content-Encoding: gzip"), compressed.head.constData());
    // The compressed body has to be smaller than a third of the plain one, which holds all 90
    // records in one window.
    QVERIFY(compressed.body.size() * 3 < plain.body.size());
    // Qt's client asks for gzip and decodes it: what it reads is the plain answer.
    QCOMPARE(m_shared->get("/transactions/?order=date&limit=500").body, plain.body);
}

QTEST_GUILESS_MAIN(LedgerTest)
#include "tst_ledger.moc"
