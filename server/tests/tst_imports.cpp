/*
 * Drives a server on a test database through its HTTP interface: one request stores a batch of
 * rows, one asks which rows are already known, one takes an import back. All tests share that
 * server and database, so they sign up users of their own and count only what these users see; the
 * duplicate cases alone share one ledger, which they only read. Expected figures come mostly from
 * a comparison, either with a twin user who typed the same rows or with a snapshot taken before
 * the request. After each test the server is asked whether an exchange broke its OpenAPI document.
 */
#include "fixture.h"

#include <QtTest>

// The rows of a bank statement are stored in batches under one import, all or nothing, with one journal
// entry and every figure moved; a check finds the rows already there; the import is undone as a whole.
class ImportsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void batchIsStoredWholeUnderOneEntry();
    void aThousandRowsPassTheUsualBodyLimit();
    void badBatchStoresNothing_data();
    void badBatchStoresNothing();
    void repeatedBatchIsStoredOnce();
    void checkFindsTheRowsAlreadyThere_data();
    void checkFindsTheRowsAlreadyThere();
    void checkAnswersEveryIndexOfALongStatement();
    void checkRefusesARowByItsPlace_data();
    void checkRefusesARowByItsPlace();
    void undoErasesExactlyTheImportsRows();
    void undoIsTheOwnersAndHappensOnce();
    void aRestoredRowKeepsItsImport();

private:
    std::unique_ptr<ApiClient> signedUp(const QString& email);
    // The user whose ledger checkFindsTheRowsAlreadyThere() reads, made on first use with a stranger's.
    ApiClient* checkedLedger();
    // Rows of a table of the test database that meet a condition; -1 when the query fails.
    qint64 count(const QString& table, const QString& condition = QStringLiteral("1 = 1"));

    // One server and one database for the whole run: nothing is emptied between tests, so an
    // address used to sign up must not be used by another test.
    Fixture m_fixture;
    // Null until the ledger is complete, then kept from one data row to the next. Declared after
    // the fixture, so it is destroyed before it.
    std::unique_ptr<ApiClient> m_checkedOwner;
};

namespace {

constexpr auto source = "releve-2026-11.ofx";

// An address of its own for each row of a table of cases.
QString emailForRow(const QString& prefix) {
    QString tag = QString(QTest::currentDataTag()).toLower();
    tag.replace(QRegularExpression("[^a-z0-9]+"), "-");
    return prefix + '-' + tag + "@example.org";
}

// The date is the local one and the hour must be 0 to 23, as QTime has no valid 24:00. A fixed
// hour lets a test put rows in the same hour or in different ones at will.
QString today(int hour) {
    return clientDate(QDateTime(QDate::currentDate(), QTime(hour, 0)));
}

// The import id is left out when there is none, not sent empty: the server refuses an empty one
// (see the row "empty import id").
QJsonObject statementRow(const QString& designation, double amount, const QString& date,
                         const QString& importId = {}, const QString& type = QStringLiteral("sortie")) {
    QJsonObject row = transactionBody(designation, amount, date, type);
    if (!importId.isEmpty())
        row.insert("import_id", importId);
    return row;
}

// Without an import the server opens a new one; with an id the rows join that import. An optional,
// not a zero, stands for "none", because a case of badBatchStoresNothing_data() sends 0 on
// purpose.
QJsonObject batch(const QJsonArray& rows, std::optional<qint64> import = std::nullopt) {
    QJsonObject body{{"source", source}, {"transactions", rows}};
    if (import)
        body.insert("import", *import);
    return body;
}

// The figures that do not name records: summaries, analytics and budgets (without their ids).
QJsonObject totals(ApiClient& client) {
    QJsonObject figures = everyFigure(client);
    // keys() returns a list of its own, so members can be removed from the object while the loop
    // runs.
    for (const QString& read : figures.keys()) {
        if (!read.contains("summary") && !read.startsWith("/analytics/") && !read.startsWith("/budgets/"))
            figures.remove(read);
    }
    // Budget ids differ between two users with the same budgets and would make every comparison
    // fail. The order is kept, so users to be compared must create their budgets in the same
    // order.
    QJsonArray budgets;
    for (const QJsonValue& budget : figures["/budgets/"].toArray()) {
        QJsonObject unnamed = budget.toObject();
        unnamed.remove("id");
        budgets.append(unnamed);
    }
    figures["/budgets/"] = budgets;
    return figures;
}

// Entries keep the order of the journal, which is newest first: callers read [0] to get the latest
// import.
QList<QJsonObject> entriesOfKind(ApiClient& client, const QString& kind) {
    QList<QJsonObject> entries;
    for (const QJsonValue& entry : client.get("/history/").array()) {
        if (entry["action_type"].toString() == kind)
            entries.append(entry.toObject());
    }
    return entries;
}

// Compared as a whole object, so a member too many or too few in the reply fails the test as a
// wrong value does.
QJsonObject importMember(qint64 id, qint64 count, bool undone) {
    return {{"id", id}, {"count", count}, {"undone", undone}};
}

// One row of an import check.
QJsonObject candidate(const QString& date, double amount, const QStringList& designations,
                      const QString& importId = {}, const QString& type = QStringLiteral("sortie")) {
    // A candidate offers several designations, since a row may have been stored under its bank
    // label or under another name; one match among them is enough, given the same day, amount and
    // kind.
    QJsonObject row{{"date", date},
                    {"amount", amount},
                    {"transaction_type", type},
                    {"designations", QJsonArray::fromStringList(designations)}};
    if (!importId.isEmpty())
        row.insert("import_id", importId);
    return row;
}

// The reply lists places in `rows`, counted from 0, not ids of stored records. `zone` decides on
// which day a stored row and a candidate fall. Any status but 200 is logged, so that a failed
// comparison shows its cause.
QJsonArray duplicatesOf(ApiClient& client, const QJsonArray& rows, const QString& zone) {
    const Reply reply = client.post("/transactions/import-check?tz=" + zone, {{"transactions", rows}});
    if (reply.status != 200)
        qWarning() << "import-check answered" << reply.status << reply.body;
    return reply.object()["duplicates"].toArray();
}

} // namespace

// A skip here skips every test of the class, so a machine without a test database reports them as
// skipped, not failed. It has to come before the fixture is started, which needs that database.
void ImportsTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// QtTest calls this after each test function and after each row of its data, so a violation is
// reported against the case that caused it and not at the end of the run.
void ImportsTest::cleanup() {
    const QStringList violations = m_fixture.server().contractViolations();
    QVERIFY2(violations.isEmpty(), qPrintable("against the OpenAPI document:\n" + violations.join('\n')));
}

// Returns null when the sign-up fails and leaves the check to the caller: QVERIFY leaves the
// function with a plain return, so it cannot be used in one that returns a value.
std::unique_ptr<ApiClient> ImportsTest::signedUp(const QString& email) {
    auto client = m_fixture.client();
    return client->signUp(email) ? std::move(client) : nullptr;
}

// Both arguments go into the SQL text as they are. The separate value for a failed query matters
// where a test expects 0 rows: a misspelt column must not look like an empty table.
qint64 ImportsTest::count(const QString& table, const QString& condition) {
    bool ok = false;
    const qint64 rows = m_fixture.database()
                            .value(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition))
                            .toLongLong(&ok);
    return ok ? rows : -1;
}

// Two users start alike; one sends the rows as a batch, the other types them one at a time. Equal
// totals then show that the batch moves summaries, analytics and budgets as single rows do,
// without spelling out each figure here.
void ImportsTest::batchIsStoredWholeUnderOneEntry() {
    const auto client = signedUp("batch@example.org");
    QVERIFY(client);
    const auto twin = signedUp("batch-twin@example.org");
    QVERIFY(twin);
    // The typed row gives "Courses" an amount before the import, so the batch must add to existing
    // figures and not only create them: 2 000 + 45 000 + 1 500.5 makes 48 500.5 spent.
    for (ApiClient* user : {client.get(), twin.get()}) {
        user->post("/budgets/", budgetBody("Courses", 100000.0, "Mois"));
        user->post("/transactions/", transactionBody("Courses", 2000.0, today(8)));
    }
    // Two rows share a category and an hour, so a checkpoint takes both at once.
    const QJsonArray rows{statementRow("Courses", 45000.0, today(9), "ofx:123:A1"),
                          statementRow("Courses", 1500.5, today(9), "ofx:123:A2"),
                          statementRow("Salaire", 500000.0, today(7), {}, "entree")};

    const Reply stored = client->post("/transactions/batch", batch(rows));
    QCOMPARE(stored.status, 201);
    const QJsonObject import = stored.object()["import"].toObject();
    QCOMPARE(import["source"].toString(), source);
    QCOMPARE(import["count"].toInteger(), 3);
    QVERIFY(QDateTime::fromString(import["created_at"].toString(), Qt::ISODateWithMs).isValid());
    const QJsonArray items = stored.object()["items"].toArray();
    QCOMPARE(items.size(), rows.size());
    // Items come back in the order sent, so items[i] answers rows[i]; a client can pair them
    // without looking at their content. Each must also equal what a later read of that record
    // gives.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]["designation"], rows[i]["designation"]);
        QCOMPARE(items[i]["amount"], rows[i]["amount"]);
        const Reply read = client->get(QString("/transactions/%1").arg(items[i]["id"].toInteger()));
        QCOMPARE(read.object(), items[i].toObject());
    }

    // Every figure as if the rows had been typed one by one.
    for (const QJsonValue& row : rows)
        twin->post("/transactions/",
                   transactionBody(row["designation"].toString(), row["amount"].toDouble(),
                                   row["date"].toString(), row["transaction_type"].toString()));
    // totals() and not everyFigure(), because the two users' records have different ids.
    QCOMPARE(totals(*client), totals(*twin));

    const QList<QJsonObject> entries = entriesOfKind(*client, "IMPORT_TRANSACTIONS");
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0]["description"].toString(), "Import de 3 transactions depuis releve-2026-11.ofx");
    QCOMPARE(entries[0]["import"].toObject(), importMember(import["id"].toInteger(), 3, false));
    // Three rows were stored by the batch, yet the journal grows by one entry only.
    QCOMPARE(client->get("/history/").array().size(), 3); // the budget, the typed row, the import

    // A later batch joins the import: its one entry now counts four.
    const Reply joined = client->post(
        "/transactions/batch", batch({statementRow("Taxi", 8000.0, today(10))}, import["id"].toInteger()));
    QCOMPARE(joined.status, 201);
    QCOMPARE(joined.object().value("import")["id"], import["id"]);
    QCOMPARE(joined.object().value("import")["count"].toInteger(), 4);
    QCOMPARE(joined.object().value("import")["source"].toString(), source);
    const QList<QJsonObject> rewritten = entriesOfKind(*client, "IMPORT_TRANSACTIONS");
    QCOMPARE(rewritten.size(), 1);
    // The same id shows that the entry was rewritten in place; a second entry for the same import
    // would make the journal tell of it twice.
    QCOMPARE(rewritten[0]["id"], entries[0]["id"]);
    QCOMPARE(rewritten[0]["description"].toString(), "Import de 4 transactions depuis releve-2026-11.ofx");
    QCOMPARE(rewritten[0].value("import")["count"].toInteger(), 4);

    // One row is said in the singular.
    QJsonObject single = batch({statementRow("Taxi", 3000.0, today(11))});
    // batch() always names the same source, so it is replaced here. With no import id this opens a
    // second import, whose entry is the newest and therefore at [0].
    single["source"] = "mars.qif";
    QCOMPARE(client->post("/transactions/batch", single).status, 201);
    QCOMPARE(entriesOfKind(*client, "IMPORT_TRANSACTIONS")[0]["description"].toString(),
             "Import de 1 transaction depuis mars.qif");
}

void ImportsTest::aThousandRowsPassTheUsualBodyLimit() {
    const auto client = signedUp("thousand@example.org");
    QVERIFY(client);
    QJsonArray rows;
    // Seven designations, twenty-four hours and amounts from 100 to 1 099 spread the rows over
    // many groups. The number is padded to six digits: i = 42 gives "ofx:00012345:2026000042", so
    // no two import ids are the same.
    for (int i = 0; i < 1000; ++i)
        rows.append(statementRow(QString("Poste %1").arg(i % 7), 100.0 + i, today(i % 24),
                                 QString("ofx:00012345:2026%1").arg(i, 6, 10, QChar('0'))));
    // Guards the test itself: if the rows were ever made shorter and the body fell under 64 KiB,
    // the request would pass without showing anything about the limit.
    QVERIFY(QJsonDocument(batch(rows)).toJson(QJsonDocument::Compact).size() > 64 * 1024);

    const Reply stored = client->post("/transactions/batch", batch(rows));
    QCOMPARE(stored.status, 201);
    QCOMPARE(stored.object()["items"].toArray().size(), 1000);
    // The first row is sent again with the import id it already has, and is stored again: the
    // batch does not look for duplicates. That is the work of the import check, which a client has
    // to ask for beforehand.
    const Reply joined = client->post("/transactions/batch",
                                      batch({rows[0]}, stored.object().value("import")["id"].toInteger()));
    QCOMPARE(joined.status, 201);
    // The count with the thousands separator amounts have.
    QCOMPARE(entriesOfKind(*client, "IMPORT_TRANSACTIONS")[0]["description"].toString(),
             QStringLiteral(u"Import de 1\u202F001 transactions depuis releve-2026-11.ofx"));
    // 1 000 + 1: the limit on rows holds for one batch, not for an import, which can grow by
    // further batches.
    QCOMPARE(client->get("/transactions/summary").object()["count"].toInteger(), 1001);

    // The validating proxy refuses a longer batch itself.
    if (m_fixture.server().behindContractProxy())
        return;
    // The array now holds 1 001 rows, one more than a batch may have.
    rows.append(rows[0]);
    const Reply tooMany = client->post("/transactions/batch", batch(rows));
    QCOMPARE(tooMany.status, 422);
    QVERIFY2(tooMany.object()["detail"].toString().contains("1 to 1000"), tooMany.body);
}

void ImportsTest::badBatchStoresNothing_data() {
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("status");
    // The start of the reply's detail.
    QTest::addColumn<QString>("detail");
    // Whether the document admits the body; the validating proxy refuses the others itself.
    QTest::addColumn<bool>("documented");

    const QJsonObject good = statementRow("Courses", 100.0, today(9), "ofx:1:GOOD");
    // One bad row sits between or beside two good ones. A server that stored rows as it read them
    // would leave the good ones behind, most plainly when the bad row is the last, at place 2.
    const auto withBad = [&good](int at, const QJsonValue& bad) {
        QJsonArray rows{good, good, good};
        rows[at] = bad;
        return batch(rows);
    };
    // Works on a copy, so `good` stays valid for the rows that follow.
    const auto changed = [&good](const QString& member, const QJsonValue& value) {
        QJsonObject row = good;
        row[member] = value;
        return row;
    };
    // The expected detail names the place of the bad row, counted from 0, and the member at fault,
    // so that a user can find the line in a long statement.
    QTest::newRow("amount not a number")
        << withBad(2, changed("amount", "12")) << 422 << "transactions[2].amount: " << false;
    QTest::newRow("negative amount") << withBad(1, changed("amount", -5.0)) << 422
                                     << "transactions[1].amount: " << false;
    QTest::newRow("unreadable date") << withBad(0, changed("date", "31/12/2026")) << 422
                                     << "transactions[0].date: " << false;
    QTest::newRow("unknown kind") << withBad(2, changed("transaction_type", "virement")) << 422
                                  << "transactions[2].transaction_type: " << false;
    QJsonObject noDesignation = good;
    noDesignation.remove("designation");
    QTest::newRow("no designation") << withBad(1, noDesignation) << 422
                                    << "transactions[1].designation: " << false;
    QTest::newRow("import id with a blank")
        << withBad(1, changed("import_id", "ofx:1 A")) << 422 << "transactions[1].import_id: " << false;
    QTest::newRow("empty import id") << withBad(0, changed("import_id", "")) << 422
                                     << "transactions[0].import_id: " << false;
    QTest::newRow("import id of 256 characters") << withBad(2, changed("import_id", QString(256, 'x'))) << 422
                                                 << "transactions[2].import_id: " << false;
    // With no object there is no member to name, so the detail stops at the place of the record.
    QTest::newRow("record not an object") << withBad(1, 12) << 422 << "transactions[1]: " << false;
    QTest::newRow("no records") << batch({}) << 422 << "'transactions' must hold" << false;
    QJsonObject noSource = batch({good});
    noSource.remove("source");
    QTest::newRow("no source") << noSource << 422 << "'source' is required" << false;
    QJsonObject importText = batch({good});
    importText["import"] = "7";
    QTest::newRow("import not a number") << importText << 422 << "'import' must be" << false;
    // The body itself is well formed and only the database can tell that the import is not there,
    // hence a documented request and a 404. Another user's import gets the same answer, so the
    // reply does not tell that it exists.
    QTest::newRow("import that does not exist") << batch({good}, 999999) << 404 << "Not Found" << true;
    // IMPORT stands for an import of another user.
    QTest::newRow("another user's import") << batch({good}, 0) << 404 << "Not Found" << true;
}

void ImportsTest::badBatchStoresNothing() {
    QFETCH(QJsonObject, body);
    QFETCH(int, status);
    QFETCH(QString, detail);
    QFETCH(bool, documented);
    if (!documented && m_fixture.server().behindContractProxy())
        QSKIP("the validating proxy refuses this body itself");
    const auto client = signedUp(emailForRow("bad"));
    QVERIFY(client);
    std::unique_ptr<ApiClient> stranger;
    // The table is built before any user exists, so it can only hold 0 where the id of the
    // stranger's import belongs. Here the stranger makes a real import and its id takes that
    // place.
    if (body.value("import") == QJsonValue(0)) {
        stranger = signedUp(emailForRow("stranger"));
        QVERIFY(stranger);
        body["import"] =
            stranger->post("/transactions/batch", batch({statementRow("Loyer", 300000.0, today(8))}))
                .object()
                .value("import")["id"];
    }
    // One row of the user's own, so that the figures and the journal compared below are not empty.
    client->post("/transactions/", transactionBody("Courses", 2000.0, today(8)));
    const QJsonObject before = everyFigure(*client);
    const QJsonArray journal = client->get("/history/").array();
    // Counted over all users, which works because nothing else writes meanwhile and the stranger's
    // import was made above. An import left without rows would not show in any figure; the table
    // shows it.
    const qint64 imports = count("imports");

    const Reply refused = client->post("/transactions/batch", body);
    QCOMPARE(refused.status, status);
    // Only the start is compared: the place and member are fixed, the wording after them is free
    // to change.
    QVERIFY2(refused.object()["detail"].toString().startsWith(detail), refused.body);
    QCOMPARE(everyFigure(*client), before);
    QCOMPARE(client->get("/history/").array(), journal);
    QCOMPARE(count("imports"), imports);
    // The refused row must not have slipped into the stranger's import either: it still holds the
    // one row, and its journal entry still says so.
    if (stranger) {
        QCOMPARE(stranger->get("/transactions/summary").object()["count"].toInteger(), 1);
        QCOMPARE(entriesOfKind(*stranger, "IMPORT_TRANSACTIONS")[0].value("import")["count"].toInteger(), 1);
    }
}

// A client that lost the reply sends the same request again under the same key. The server must
// answer as it did the first time and store nothing more.
void ImportsTest::repeatedBatchIsStoredOnce() {
    const auto client = signedUp("repeat@example.org");
    QVERIFY(client);
    const QJsonObject body = batch({statementRow("Courses", 45000.0, today(9), "ofx:9:R1"),
                                    statementRow("Taxi", 8000.0, today(10), "ofx:9:R2")});
    const Headers key{{"Idempotency-Key", "3c1f6f0e-batch"}};

    const Reply first = client->sendJson("POST", "/transactions/batch", body, key);
    QCOMPARE(first.status, 201);
    // Taken after the first request, so the rows it stored are part of what must stay unchanged.
    const QJsonObject figures = everyFigure(*client);
    const Reply repeat = client->sendJson("POST", "/transactions/batch", body, key);
    QCOMPARE(repeat.status, 201);
    QCOMPARE(repeat.header("Idempotent-Replayed"), QByteArray("true"));
    // The very same bytes, so the ids and the creation time are those of the first import, not of
    // a new one.
    QCOMPARE(repeat.body, first.body);
    QCOMPARE(everyFigure(*client), figures);
    QCOMPARE(entriesOfKind(*client, "IMPORT_TRANSACTIONS").size(), 1);
    QCOMPARE(count("imports", QString("id = %1").arg(first.object().value("import")["id"].toInteger())), 1);
    QCOMPARE(client->get("/transactions/summary").object()["count"].toInteger(), 2);

    // The same key with another batch is refused, and stores nothing either.
    const Reply other =
        client->sendJson("POST", "/transactions/batch", batch({statementRow("Courses", 1.0, today(9))}), key);
    QCOMPARE(other.status, 422);
    QCOMPARE(everyFigure(*client), figures);
}

void ImportsTest::checkFindsTheRowsAlreadyThere_data() {
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<bool>("there");

    // The owner's ledger (see checkFindsTheRowsAlreadyThere) in Indian/Antananarivo, three hours east of
    // UTC: "Courses" 45 000 on 10 March at 23:30 there (20:30 UTC), "Loyer" 300 000 on 11 March at 01:00
    // there (22:00 UTC on the 10th), a row imported as "ofx:1:F1".
    QTest::newRow("its import id, all else different")
        << candidate("2026-01-02", 1.0, {"Autre"}, "ofx:1:F1") << true;
    QTest::newRow("another import id") << candidate("2026-01-02", 1.0, {"Autre"}, "ofx:1:F2") << false;
    QTest::newRow("same day there, label matches")
        << candidate("2026-03-10T08:00:00+03:00", 45000.0, {"Courses", "Alimentation"}) << true;
    QTest::newRow("same day there, the designation it would be stored under matches")
        << candidate("2026-03-10T08:00:00+03:00", 45000.0, {"CB SUPERMAKI", "Courses"}) << true;
    // 00:30 on the 11th there is 21:30 UTC on the 10th, the UTC day of the stored "Courses"
    // (20:30). Days compared in UTC would wrongly match.
    QTest::newRow("same UTC day, next day there")
        << candidate("2026-03-11T00:30:00+03:00", 45000.0, {"Courses"}) << false;
    // 10:00 UTC is 13:00 there on the 11th, and the stored "Loyer" is at 01:00 that same day,
    // although its UTC date is the 10th. Days compared in UTC would miss it.
    QTest::newRow("next UTC day, same day there")
        << candidate("2026-03-11T10:00:00Z", 300000.0, {"Loyer"}) << true;
    // 20:00 on the 10th there is 17:00 UTC, the UTC day of "Loyer" (22:00), but for the user
    // "Loyer" belongs to the 11th.
    QTest::newRow("same UTC day, day before there")
        << candidate("2026-03-10T20:00:00+03:00", 300000.0, {"Loyer"}) << false;
    // Amounts must be equal, not close: a hundredth more makes another row.
    QTest::newRow("another amount") << candidate("2026-03-10T08:00:00+03:00", 45000.01, {"Courses"}) << false;
    QTest::newRow("another kind") << candidate("2026-03-10T08:00:00+03:00", 45000.0, {"Courses"}, {},
                                               "entree")
                                  << false;
    QTest::newRow("no designation matches")
        << candidate("2026-03-10T08:00:00+03:00", 45000.0, {"CB SUPERMAKI", "Alimentation"}) << false;
    // With neither an import id nor a designation there is nothing to match by; the same day and
    // amount alone are not enough.
    QTest::newRow("no designations") << candidate("2026-03-10T08:00:00+03:00", 45000.0, {}) << false;
    // The stranger has the same rows, with import id "ofx:1:S1".
    QTest::newRow("another user's import id") << candidate("2026-01-02", 1.0, {"Autre"}, "ofx:1:S1") << false;
    QTest::newRow("another user's row")
        << candidate("2026-03-12T10:00:00+03:00", 999.0, {"Pharmacie"}) << false;
}

// The ledger is filled once for all data rows, since the two addresses are fixed and the checks
// change nothing. Returns null when a sign-up or a write fails.
ApiClient* ImportsTest::checkedLedger() {
    if (m_checkedOwner)
        return m_checkedOwner.get();
    auto owner = signedUp("check-owner@example.org");
    const auto stranger = signedUp("check-stranger@example.org");
    if (!owner || !stranger)
        return nullptr;
    // The elements of a braced list are evaluated from left to right, so the requests go out one
    // after another in the order written.
    const QList<Reply> stored{
        owner->post("/transactions/", transactionBody("Courses", 45000.0, "2026-03-10T23:30:00+03:00")),
        owner->post("/transactions/", transactionBody("Loyer", 300000.0, "2026-03-11T01:00:00+03:00")),
        owner->post("/transactions/batch",
                    batch({statementRow("Salaire", 500000.0, "2026-02-27", "ofx:1:F1", "entree")})),
        stranger->post("/transactions/", transactionBody("Pharmacie", 999.0, "2026-03-12T10:00:00+03:00")),
        stranger->post("/transactions/batch",
                       batch({statementRow("Salaire", 1.0, "2026-01-02", "ofx:1:S1")}))};
    // The member is set only once every write has answered 201. A ledger with a row missing would
    // otherwise be kept and make later cases fail for no visible reason.
    if (std::any_of(stored.begin(), stored.end(), [](const Reply& reply) { return reply.status != 201; }))
        return nullptr;
    m_checkedOwner = std::move(owner);
    return m_checkedOwner.get();
}

void ImportsTest::checkFindsTheRowsAlreadyThere() {
    QFETCH(QJsonObject, row);
    QFETCH(bool, there);
    ApiClient* owner = checkedLedger();
    QVERIFY(owner);
    const QJsonArray found = duplicatesOf(*owner, {row}, "Indian/Antananarivo");
    // A single candidate is sent, so the reply can only be place 0 or nothing.
    QCOMPARE(found, there ? QJsonArray{0} : QJsonArray{});
}

void ImportsTest::checkAnswersEveryIndexOfALongStatement() {
    const auto client = signedUp("long-check@example.org");
    QVERIFY(client);
    // Five stored rows: amounts 100 to 104 on 10 to 14 April, with the import ids "ofx:7:0" to
    // "ofx:7:4".
    QJsonArray stored;
    for (int i = 0; i < 5; ++i)
        stored.append(statementRow("Courses", 100.0 + i, QString("2026-04-%1").arg(10 + i),
                                   QString("ofx:7:%1").arg(i)));
    QCOMPARE(client->post("/transactions/batch", batch(stored)).status, 201);

    // A thousand rows, two designations each: the check reads them in several statements, and the rows
    // already there lie at both ends and, for those found by day, on either side of where one statement
    // ends and the next begins.
    QJsonArray rows;
    // None of these may be found, though some come close: i = 99 is "Courses" for 100 on 16 May,
    // which only its day and its import id set apart from the first stored row.
    for (int i = 0; i < 1000; ++i)
        rows.append(candidate(QString("2026-05-%1").arg(1 + i % 28, 2, 10, QChar('0')), 1.0 + i,
                              {"Libellé", "Courses"}, QString("ofx:8:%1").arg(i)));
    const QList<int> byImportId{0, 511, 512, 999};
    const QList<int> bySameDay{255, 256, 998};
    // Day, amount and designations all differ from the stored rows, so these four can be found by
    // import id only.
    for (int i = 0; i < byImportId.size(); ++i)
        rows[byImportId[i]] = candidate("2026-06-01", 1.0, {"Autre", "Divers"}, QString("ofx:7:%1").arg(i));
    // These three carry no import id and match by day, amount and their second designation. The
    // first of them, at 255, meets the same stored row as the candidate at 0: one stored row can
    // answer for several candidates.
    for (int i = 0; i < bySameDay.size(); ++i)
        rows[bySameDay[i]] = candidate(QString("2026-04-%1").arg(10 + i), 100.0 + i, {"Libellé", "Courses"});

    const QJsonArray found = duplicatesOf(*client, rows, "UTC");
    // Places from both ways of matching come back in one ascending list, without repeats.
    QCOMPARE(found, (QJsonArray{0, 255, 256, 511, 512, 998, 999}));
}

void ImportsTest::checkRefusesARowByItsPlace_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("detail");

    const QJsonObject good = candidate("2026-03-10", 1.0, {"Courses"});
    QJsonObject noList = good;
    noList["designations"] = "Courses";
    QJsonObject badDate = good;
    badDate["date"] = "10/03/2026";
    // A valid row comes first, so the detail has to give place 1; a server that always named the
    // first row would fail here.
    QTest::newRow("designations not a list")
        << "UTC" << QJsonArray{good, noList} << "transactions[1].designations: ";
    QTest::newRow("unreadable date") << "UTC" << QJsonArray{badDate} << "transactions[0].date: ";
    QTest::newRow("unknown zone") << "Mars/Olympus" << QJsonArray{good} << "";
    QTest::newRow("no rows") << "UTC" << QJsonArray{} << "'transactions' must hold";
}

void ImportsTest::checkRefusesARowByItsPlace() {
    QFETCH(QString, zone);
    QFETCH(QJsonArray, rows);
    QFETCH(QString, detail);
    // Unlike the bad batches, no request of this table gets past the proxy, so there is no column
    // that tells them apart.
    if (m_fixture.server().behindContractProxy())
        QSKIP("the validating proxy refuses these requests itself");
    const auto client = signedUp(emailForRow("check-refused"));
    QVERIFY(client);
    const Reply refused = client->post("/transactions/import-check?tz=" + zone, {{"transactions", rows}});
    QCOMPARE(refused.status, 422);
    QVERIFY2(refused.hasDetail() && refused.object()["detail"].toString().startsWith(detail), refused.body);
}

// Four rows are imported, then the user goes on working: types one, edits one, deletes one. The
// undo has to go by membership of the import, not by what the rows look like now.
void ImportsTest::undoErasesExactlyTheImportsRows() {
    const auto client = signedUp("undo@example.org");
    QVERIFY(client);
    client->post("/budgets/", budgetBody("Courses", 100000.0, "Mois"));
    client->post("/transactions/", transactionBody("Salaire", 500000.0, today(7), "entree"));
    // Taken with a budget and an income in place, so the undo must bring figures back to amounts
    // other than zero.
    const QJsonObject before = totals(*client);

    const Reply stored =
        client->post("/transactions/batch", batch({statementRow("Courses", 45000.0, today(9), "ofx:5:U1"),
                                                   statementRow("Courses", 12000.0, today(10), "ofx:5:U2"),
                                                   statementRow("Pharmacie", 8000.0, today(11), "ofx:5:U3"),
                                                   statementRow("Taxi", 3000.0, today(12))}));
    QCOMPARE(stored.status, 201);
    const qint64 import = stored.object().value("import")["id"].toInteger();
    const QJsonArray items = stored.object()["items"].toArray();
    // The same day: a row typed by hand, an imported row edited, another deleted.
    const qint64 typed = client->post("/transactions/", transactionBody("Courses", 45000.0, today(9)))
                             .object()["id"]
                             .toInteger();
    // The typed row has the designation, amount and date of the first imported row. Only its lack
    // of an import sets it apart, and it must come through the undo unchanged.
    const QJsonObject typedRow = client->get(QString("/transactions/%1").arg(typed)).object();
    // Given another designation and amount, by a request that does not mention the import. It
    // still belongs to the import and goes with it.
    const qint64 edited = items[1]["id"].toInteger();
    QCOMPARE(
        client->put(QString("/transactions/%1").arg(edited), transactionBody("Marché", 15000.0, today(10)))
            .status,
        200);
    const qint64 deleted = items[2]["id"].toInteger();
    QCOMPARE(client->remove(QString("/transactions/%1").arg(deleted)).status, 204);

    const Reply undone = client->remove(QString("/imports/%1").arg(import));
    QCOMPARE(undone.status, 200);
    // Three, not four: the row deleted beforehand is already in the trash and is not counted.
    QCOMPARE(undone.object(), (QJsonObject{{"id", import}, {"removed", 3}}));
    QCOMPARE(client->get(QString("/transactions/%1").arg(edited)).status, 404);
    QCOMPARE(client->get(QString("/transactions/%1").arg(items[0]["id"].toInteger())).status, 404);
    QCOMPARE(client->get(QString("/transactions/%1").arg(typed)).object(), typedRow);
    const QJsonArray trash = client->get("/trash/").object()["items"].toArray();
    // Undone rows do not pass through the trash; it holds only the row the user deleted by hand,
    // which the undo leaves there.
    QCOMPARE(trash.size(), 1);
    QCOMPARE(trash[0]["id"].toInteger(), deleted);
    // Read from the table itself, because rows merely hidden from the replies would give the same
    // 404.
    QCOMPARE(count("transactions", QString("import_batch = %1").arg(import)), 0);

    // Every figure as before the import, the typed row aside.
    QCOMPARE(client->remove(QString("/transactions/%1").arg(typed)).status, 204);
    // With the typed row gone too, what is left is the income of 500 000 and an unused budget, as
    // at the start.
    QCOMPARE(totals(*client), before);

    const QList<QJsonObject> imports = entriesOfKind(*client, "IMPORT_TRANSACTIONS");
    QCOMPARE(imports.size(), 1);
    // The entry keeps the count of rows the import took in, 4, not the 3 that the undo found left.
    // The original entry is marked as undone and stays in the journal.
    QCOMPARE(imports[0]["import"].toObject(), importMember(import, 4, true));
    const QList<QJsonObject> undos = entriesOfKind(*client, "UNDO_IMPORT");
    QCOMPARE(undos.size(), 1);
    QCOMPARE(undos[0]["description"].toString(), "Import de 4 transactions depuis releve-2026-11.ofx annulé");
    QCOMPARE(undos[0]["import"].toObject(), importMember(import, 4, true));
    // The journal's page reads the same.
    const QJsonArray page = client->get("/history/?limit=50").object()["items"].toArray();
    for (const QJsonValue& entry : page) {
        if (entry["action_type"] == "UNDO_IMPORT")
            QCOMPARE(entry["import"].toObject(), importMember(import, 4, true));
    }
}

void ImportsTest::undoIsTheOwnersAndHappensOnce() {
    const auto owner = signedUp("undo-owner@example.org");
    QVERIFY(owner);
    const auto stranger = signedUp("undo-stranger@example.org");
    QVERIFY(stranger);
    const qint64 import =
        owner->post("/transactions/batch", batch({statementRow("Courses", 45000.0, today(9))}))
            .object()
            .value("import")["id"]
            .toInteger();

    // A stranger's attempt and an id that does not exist get the same answer, and the owner's row
    // is still there afterwards.
    QCOMPARE(stranger->remove(QString("/imports/%1").arg(import)).status, 404);
    QCOMPARE(stranger->remove("/imports/999999").status, 404);
    QCOMPARE(owner->get("/transactions/summary").object()["count"].toInteger(), 1);
    if (!m_fixture.server().behindContractProxy())
        QCOMPARE(owner->remove("/imports/abc").status, 404);

    QCOMPARE(owner->remove(QString("/imports/%1").arg(import)).status, 200);
    // Taken after the first undo, so the comparison below shows that the refused second one writes
    // no entry.
    const QJsonArray journal = owner->get("/history/").array();
    const Reply again = owner->remove(QString("/imports/%1").arg(import));
    QCOMPARE(again.status, 409);
    QCOMPARE(again.object()["detail"].toString(), QString("Cet import a déjà été annulé."));
    QCOMPARE(owner->get("/history/").array(), journal);
    // Nor can an undone import take more rows.
    const Reply joined =
        owner->post("/transactions/batch", batch({statementRow("Courses", 1.0, today(9))}, import));
    QCOMPARE(joined.status, 409);
    // The refused batch left nothing behind: the one row went with the undo and no other came.
    QCOMPARE(owner->get("/transactions/summary").object()["count"].toInteger(), 0);
}

void ImportsTest::aRestoredRowKeepsItsImport() {
    const auto client = signedUp("restored@example.org");
    QVERIFY(client);
    const Reply stored =
        client->post("/transactions/batch", batch({statementRow("Courses", 45000.0, today(9), "ofx:6:K1"),
                                                   statementRow("Taxi", 3000.0, today(10), "ofx:6:K2")}));
    const qint64 import = stored.object().value("import")["id"].toInteger();
    // Items are in the order sent, so the first is the row with "ofx:6:K1".
    const qint64 id = stored.object().value("items")[0]["id"].toInteger();
    QCOMPARE(client->remove(QString("/transactions/%1").arg(id)).status, 204);
    QCOMPARE(client->send("POST", QString("/trash/transaction/%1/restore").arg(id), {}, {}).status, 200);

    // Found again by its import id alone, and undone with its import.
    QCOMPARE(duplicatesOf(*client, {candidate("2026-01-02", 1.0, {}, "ofx:6:K1")}, "UTC"), QJsonArray{0});
    // Both rows: a restored row counts as part of the import again, whereas one still in the trash
    // is left out, as undoErasesExactlyTheImportsRows() shows.
    QCOMPARE(client->remove(QString("/imports/%1").arg(import)).object()["removed"].toInteger(), 2);
    QCOMPARE(client->get(QString("/transactions/%1").arg(id)).status, 404);
}

// Gives the tests a QCoreApplication, whose event loop the network requests need, without asking
// for a display.
QTEST_GUILESS_MAIN(ImportsTest)
#include "tst_imports.moc"
