/*
 * Runs the transaction, budget, login, analytics and journal repositories through a real
 * HttpClient against a local TestServer with scripted replies. A test queues its replies first, in
 * the order its calls will use them, waits for each call with resultOf, then checks the decoded
 * value and the requests the server recorded, by index. Server and client are made anew for each
 * test and each data row. Repositories get a callable instead of a client, so a test can replace
 * m_client halfway and see which server the next request reaches.
 */
#include "features/analytics/analytics_repository.h"
#include "features/auth/auth_repository.h"
#include "features/budgets/budgets_repository.h"
#include "features/history/history_repository.h"
#include "features/transactions/transactions_repository.h"
#include "net/http_client.h"
#include "net/time_zone.h"
#include "task_result.h"
#include "test_server.h"
#include "json/decode_error.h"

#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

namespace {
// A window of `count` transactions with the ids first, first + 1, ..., each with its balance, and the
// cursor `next` (none when empty).
QByteArray window(int first, int count, const QByteArray& next = {}) {
    // Builds the reply text by hand: window(4, 2, "c6") holds the ids 4 and 5 with the balances 4
    // and 5 and the next cursor "c6", and window(0, 0) is an empty list with a null cursor. The
    // balance equals the id, so a test can tell whether row and balance stayed together.
    QByteArray json = R"({"items":[)";
    for (int id = first; id < first + count; ++id) {
        if (id > first)
            json += ',';
        json += R"({"id":)" + QByteArray::number(id) +
                R"(,"date":"2024-03-05T10:00:00","amount":1,"balance":)" + QByteArray::number(id) + '}';
    }
    // No cursor is written as JSON null, not as an empty text; this is what ends a walk over the
    // windows.
    return json + R"(],"next":)" + (next.isEmpty() ? QByteArray("null") : '"' + next + '"') + '}';
}

// Ids are compared as text, so a numeric 4 in the reply is expected as "4".
QStringList ids(const QList<Transaction>& records) {
    QStringList result;
    for (const Transaction& record : records)
        result.append(record.id());
    return result;
}

// The same for window rows, where the record sits beside its balance.
QStringList ids(const QList<TransactionRow>& rows) {
    QStringList result;
    for (const TransactionRow& row : rows)
        result.append(row.record.id());
    return result;
}

// Form decoding as a backend does it: "+" is a blank, then percent escapes.
QList<std::pair<QString, QString>> formFields(const QByteArray& body) {
    // A list and not a map, so that the order of the fields and a repeated name would show in the
    // comparison.
    QList<std::pair<QString, QString>> fields;
    for (const QByteArray& field : body.split('&')) {
        const qsizetype equals = field.indexOf('=');
        // The blanks must be restored before the percent escapes: the other way round, "%2B" would
        // first become "+" and then a blank. The text is taken by value because replace() changes
        // it in place.
        const auto decode = [](QByteArray text) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        fields.append({decode(field.left(equals)), decode(field.mid(equals + 1))});
    }
    return fields;
}
} // namespace

class TestRepositories : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // The client that calls get at present; some tests replace it while a repository is in use.
    std::shared_ptr<HttpClient> m_client;

    // Captures this and not the pointer, so each run of the callable gives the m_client of that
    // moment. Capturing a copy of the pointer would tie a repository to its first client.
    HttpClientSource clients() {
        return [this] { return m_client; };
    }
    // Index 0 is the first request to reach the server. The call must have got that far before its
    // request is read here.
    const ReceivedRequest& request(int index = 0) const { return m_server->received().at(index); }
    void reply(int status, const QByteArray& body) { m_server->enqueue(ScriptedReply::json(status, body)); }

private slots:
    void init() {
        m_server = std::make_unique<TestServer>();
        // The server listens before the client is made, since the client is configured with its
        // url.
        QVERIFY(m_server->listen());
        m_client = HttpClient::create(HttpClientConfig{m_server->url()});
    }

    void cleanup() {
        // The client goes first, so that m_client does not outlast the server it talks to.
        m_client.reset();
        m_server.reset();
    }

    // The filter first, then the zone, the order, the size and the cursor to continue after.
    void windowAsksForItsSlice_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("newestFirst");
        QTest::addColumn<QString>("query");
        // The zone depends on the machine, so the expected text asks the same helper the requests
        // are checked against elsewhere.
        const QString tz = QStringLiteral("&tz=") + TimeZone::localZoneId();
        // With an empty cursor the request must have no "after" at all, rather than an empty one.
        QTest::newRow("first window, oldest first")
            << QString() << 100 << false << "category=Eau" + tz + "&order=date&limit=100";
        // The minus in "-date" is what turns the order round; the cursor comes last.
        QTest::newRow("after a cursor, newest first")
            << QStringLiteral("c2") << 500 << true << "category=Eau" + tz + "&order=-date&limit=500&after=c2";
    }

    void windowAsksForItsSlice() {
        QFETCH(QString, after);
        QFETCH(int, limit);
        QFETCH(bool, newestFirst);
        // The reply is the same for both rows, as they differ only in what is asked.
        reply(200, window(4, 2, "c6"));
        const auto result = resultOf(TransactionsRepository(clients()).window(
            {{QStringLiteral("category"), QStringLiteral("Eau")}}, after, limit,
            newestFirst ? WindowOrder::NewestFirst : WindowOrder::OldestFirst));
        QVERIFY2(!result.failed(), qPrintable(result.error()));
        QCOMPARE(request().method, QByteArray("GET"));
        QCOMPARE(request().path, QByteArray("/transactions/"));
        // Compared as one decoded text, so a missing, extra or moved parameter fails, while the
        // escaping of a zone name does not matter.
        QTEST(QUrlQuery(QString::fromUtf8(request().query)).toString(QUrl::FullyDecoded), "query");
        QCOMPARE(request().header("Prefer"), QByteArray("versions"));
        QCOMPARE(ids(result.value->rows), (QStringList{"4", "5"}));
        // Row 1 is the record with id 5, and window() gave it the balance 5.
        QCOMPARE(result.value->rows.at(1).balance, 5.0);
        QCOMPARE(result.value->next, QStringLiteral("c6"));
    }

    void listReplyShapes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids"); // empty: the call fails with a DecodeError

        // Each element carries the members of a budget (name, limit) as well as those of a
        // transaction (date, amount, balance), so one body can be read by both repositories. One
        // id is a number and the other a text; both must come out as text.
        const QByteArray list =
            R"([{"id":1,"name":"Riz","limit":5,"date":"2024-03-05","amount":1,"balance":1},)"
            R"({"id":"b","name":"Eau","limit":6,"date":"2024-03-06","amount":2,"balance":3}])";
        QTest::newRow("bare list") << list << QStringList{"1", "b"};
        // The members around "items" must not disturb the reading of the list.
        QTest::newRow("list under items")
            << R"({"total":2,"items":)" + list + R"(,"page":1})" << QStringList{"1", "b"};
        QTest::newRow("object without items") << QByteArray(R"({"data":[]})") << QStringList();
        QTest::newRow("element not an object") << QByteArray("[1]") << QStringList();
        // The limit is a text for the budget reader and the amount is a text for the transaction
        // reader, so the same body is bad for both.
        QTest::newRow("one bad element fails all")
            << QByteArray(R"([{"id":1,"limit":"5","amount":"1","balance":1}])") << QStringList();
    }

    void listReplyShapes() {
        QFETCH(QByteArray, body);
        // This local hides the helper functions of the same name, hence the ::ids below.
        QFETCH(QStringList, ids);
        // Queued twice, once for the transaction window and once for the budget list.
        reply(200, body);
        reply(200, body);
        const auto transactions = resultOf(TransactionsRepository(clients()).window({}, {}, 100));
        const auto budgets = resultOf(BudgetsRepository(clients()).list());
        QCOMPARE(request(1).path, QByteArray("/budgets/"));
        QCOMPARE(request(1).header("Prefer"), QByteArray("versions"));
        // Rows without ids expect the failure; they return here because a failed call leaves no
        // value to read below.
        if (ids.isEmpty()) {
            QVERIFY(transactions.threw<DecodeError>());
            QVERIFY(budgets.threw<DecodeError>());
            return;
        }
        QCOMPARE(::ids(transactions.value->rows), ids);
        QStringList budgetIds;
        for (const Budget& budget : *budgets.value)
            budgetIds.append(budget.id());
        QCOMPARE(budgetIds, ids);
    }

    // No reply is queued, so the four changes must succeed on whatever the server answers with an
    // empty queue. The bodies are compared byte for byte: the order of the members, "1500.0" with
    // its decimal and the words for the type are all part of the check.
    void transactionChangesSendExactBytes() {
        TransactionsRepository repository(clients());
        // A local time is sent without a zone and with three digits: 14:07 becomes "14:07:00.000".
        const QDateTime local(QDate(2024, 3, 5), QTime(14, 7));
        QVERIFY(
            !resultOf(repository.create("Riz", "", local, 1500.0, TransactionType::Expense, false, "key-1"))
                 .failed());
        // The second argument carries the microseconds below the millisecond, which QDateTime
        // cannot hold: 123 ms and 456 give ".123456", and the UTC time keeps its "Z".
        const IsoDateTime utc(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0, 123), Qt::UTC), 456);
        // The last argument is the version the record was read with; 3 goes out as the If-Match
        // header "3".
        QVERIFY(!resultOf(repository.update("17", "Salaire", "mars", utc, 2500.5, TransactionType::Income,
                                            true, 3))
                     .failed());
        QVERIFY(!resultOf(repository.remove("17", 4)).failed());
        // Version 0 stands for a record read without one, and no If-Match is sent for it.
        QVERIFY(!resultOf(repository.remove("18", 0)).failed());

        QCOMPARE(request(0).method, QByteArray("POST"));
        QCOMPARE(request(0).path, QByteArray("/transactions/"));
        QCOMPARE(request(0).header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request(0).header("Idempotency-Key"), QByteArray("key-1"));
        QCOMPARE(request(0).body,
                 QByteArray(R"({"designation":"Riz","observation":"","date":"2024-03-05T14:07:00.000",)"
                            R"("amount":1500.0,"transaction_type":"sortie","isImprevu":false})"));
        QCOMPARE(request(1).method, QByteArray("PUT"));
        QCOMPARE(request(1).path, QByteArray("/transactions/17"));
        // The double quotes belong to the header value, which is an entity tag.
        QCOMPARE(request(1).header("If-Match"), QByteArray("\"3\""));
        QCOMPARE(request(1).body,
                 QByteArray(
                     R"({"designation":"Salaire","observation":"mars","date":"2024-03-05T14:07:00.123456Z",)"
                     R"("amount":2500.5,"transaction_type":"entree","isImprevu":true})"));
        QCOMPARE(request(2).method, QByteArray("DELETE"));
        QCOMPARE(request(2).path, QByteArray("/transactions/17"));
        QCOMPARE(request(2).header("If-Match"), QByteArray("\"4\""));
        // A removal says all it has to in the path and the header.
        QVERIFY(request(2).body.isEmpty());
        // A record read without its version is changed whatever its version.
        QVERIFY(!request(3).hasHeader("If-Match"));
    }

    void budgetChangesSendExactBytes() {
        BudgetsRepository repository(clients());
        // The arguments come as name, period, unit, limit, quantity, unit price, while the body
        // puts the unit price before the quantity. 0.5 and 3000.0 differ so that a swap would
        // show.
        QVERIFY(!resultOf(repository.create("Riz", "Mois", "", 1500.0, 0.5, 3000.0, "key-2")).failed());
        // The limit is sent as its own member although it equals quantity times unit price here:
        // 3.0 times 6.75 is 20.25.
        QVERIFY(!resultOf(repository.update("12", "Eau", "Année", "L", 20.25, 3.0, 6.75, 7)).failed());
        QVERIFY(!resultOf(repository.remove("12", 8)).failed());

        QCOMPARE(request(0).method, QByteArray("POST"));
        QCOMPARE(request(0).path, QByteArray("/budgets/"));
        QCOMPARE(request(0).header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request(0).header("Idempotency-Key"), QByteArray("key-2"));
        QCOMPARE(request(0).body, QByteArray(R"({"name":"Riz","limit":1500.0,"unit":"","unit_price":3000.0,)"
                                             R"("quantity":0.5,"period":"Mois"})"));
        QCOMPARE(request(1).method, QByteArray("PUT"));
        QCOMPARE(request(1).path, QByteArray("/budgets/12"));
        QCOMPARE(request(1).header("If-Match"), QByteArray("\"7\""));
        QCOMPARE(QString::fromUtf8(request(1).body),
                 QStringLiteral(R"({"name":"Eau","limit":20.25,"unit":"L","unit_price":6.75,)"
                                R"("quantity":3.0,"period":"Année"})"));
        QCOMPARE(request(2).method, QByteArray("DELETE"));
        QCOMPARE(request(2).path, QByteArray("/budgets/12"));
        QCOMPARE(request(2).header("If-Match"), QByteArray("\"8\""));
    }

    // A change counts as done once the status says success. The body only decides whether a record
    // comes back with it, so an unreadable body must not turn a stored change into an error.
    void changesSucceedOnAnySuccessReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasRecord");
        // Has the members both repositories need, like the list body above, so either can make a
        // record of it.
        QTest::newRow("created record")
            << 201 << QByteArray(R"({"id":9,"limit":1,"date":"2024-03-05","amount":1})") << true;
        // Valid JSON, but without the members of a record.
        QTest::newRow("empty object") << 200 << QByteArray("{}") << false;
        QTest::newRow("plain text") << 200 << QByteArray("\"ok\"") << false;
        QTest::newRow("no content") << 204 << QByteArray() << false;
    }

    void changesSucceedOnAnySuccessReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasRecord);
        // One reply for each of the four changes below.
        for (int i = 0; i < 4; ++i)
            reply(status, body);
        TransactionsRepository transactions(clients());
        BudgetsRepository budgets(clients());
        const IsoDateTime date(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        const auto created =
            resultOf(transactions.create("a", "", date, 1, TransactionType::Expense, false, "key"));
        const auto updated =
            resultOf(transactions.update("9", "a", "", date, 1, TransactionType::Expense, false, 1));
        const auto budgetCreated = resultOf(budgets.create("a", "Mois", "", 1, 1, 1, "key"));
        const auto budgetUpdated = resultOf(budgets.update("9", "a", "Mois", "", 1, 1, 1, 1));
        // A loop over pointers works because create and update of one repository give the same
        // result type; budgets have another one and need their own loop.
        for (const auto* result : {&created, &updated}) {
            QVERIFY(!result->failed());
            // Two levels: the outer value is there because the call succeeded, the inner optional
            // tells whether the reply held a record.
            QCOMPARE(result->value->has_value(), hasRecord);
        }
        for (const auto* result : {&budgetCreated, &budgetUpdated}) {
            QVERIFY(!result->failed());
            QCOMPARE(result->value->has_value(), hasRecord);
        }
    }

    // Window after window of the filtered list until the server gives no cursor.
    void unforeseenExpensesWalkEveryWindow_data() {
        QTest::addColumn<int>("windows");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void unforeseenExpensesWalkEveryWindow() {
        QFETCH(int, windows);
        // Even an empty period costs one request, which the server answers with an empty window
        // and no cursor.
        if (windows == 0)
            reply(200, window(0, 0));
        // For three windows the ids are 0 to 2 with the cursor c0, 3 to 5 with c1, and 6 to 8 with
        // none, which ends the walk.
        for (int index = 0; index < windows; ++index)
            reply(200,
                  window(index * 3, 3, index + 1 < windows ? "c" + QByteArray::number(index) : QByteArray()));
        // A fixed offset of three hours makes the expected UTC bounds the same on every machine:
        // midnight on 1 December is 21:00 on 30 November in UTC.
        const QDateTime from(QDate(2026, 12, 1), QTime(0, 0), QTimeZone(3 * 3600));

        // One month on, less a millisecond, is the last moment of December: 23:59:59.999 at +3
        // hours, 20:59:59.999 in UTC.
        const auto all = resultOf(
            TransactionsRepository(clients()).unforeseenExpenses(from, from.addMonths(1).addMSecs(-1)));
        QVERIFY2(!all.failed(), qPrintable(all.error()));
        QStringList expected;
        for (int id = 0; id < windows * 3; ++id)
            expected.append(QString::number(id));
        // The records must come out joined in the order of their windows, none lost or repeated.
        QCOMPARE(ids(*all.value), expected);
        // The walk must also stop at the null cursor; a further request would show up in this
        // count.
        QCOMPARE(m_server->received().size(), std::max(windows, 1));
        // Filter, bounds, order and zone are repeated with each window; only the cursor changes.
        for (int index = 0; index < m_server->received().size(); ++index) {
            const QUrlQuery query(QString::fromUtf8(request(index).query));
            QCOMPARE(query.queryItemValue("imprevu"), QStringLiteral("true"));
            QCOMPARE(query.queryItemValue("type"), QStringLiteral("sortie"));
            QCOMPARE(query.queryItemValue("from", QUrl::FullyDecoded),
                     QStringLiteral("2026-11-30T21:00:00.000Z"));
            QCOMPARE(query.queryItemValue("to", QUrl::FullyDecoded),
                     QStringLiteral("2026-12-31T20:59:59.999Z"));
            QCOMPARE(query.queryItemValue("order"), QStringLiteral("-date"));
            QCOMPARE(query.queryItemValue("tz", QUrl::FullyDecoded), TimeZone::localZoneId());
            // The first request has no cursor, the second carries c0 and the third c1, each taken
            // from the reply before it.
            QCOMPARE(query.queryItemValue("after"),
                     index == 0 ? QString() : "c" + QString::number(index - 1));
        }
    }

    void unforeseenExpensesFailWhenAWindowFails() {
        // The first window succeeds and names a next one, so the failure strikes in the middle of
        // the walk.
        reply(200, window(0, 3, "c0"));
        reply(500, R"({"detail":"boom"})");
        const QDateTime now = QDateTime::currentDateTime();
        const auto all = resultOf(TransactionsRepository(clients()).unforeseenExpenses(now, now));
        QVERIFY(all.threw<HttpError>());
        // The three records already read are not handed out: a partial list would look like a
        // complete one.
        QVERIFY(!all.value);
    }

    void unforeseenExpensesOutliveTheirRepositoryOnTheClientTheyStartedWith() {
        ScriptedReply firstWindow = ScriptedReply::json(200, window(0, 3, "c0"));
        // The server keeps this reply back until release(), which leaves time to change things
        // while the request is open.
        firstWindow.held = true;
        m_server->enqueue(firstWindow);
        reply(200, window(3, 2));
        auto repository = std::make_unique<TransactionsRepository>(clients());
        const QDateTime now = QDateTime::currentDateTime();
        auto walk = repository->unforeseenExpenses(now, now);
        // Waits until the request has reached the server. Without this the repository could be
        // gone before the walk had sent anything, and the test would check another case.
        QTRY_COMPARE(m_server->heldCount(), 1);

        // The repository goes and the current client changes while the first window is on its way.
        repository.reset();
        TestServer other;
        QVERIFY(other.listen());
        // A new call would now go to the other server; the walk already started must not.
        m_client = HttpClient::create(HttpClientConfig{other.url()});
        m_server->release();

        // Takes the walk over and waits for its end, after the reply was let go.
        const auto all = resultOf(std::move(walk));
        QVERIFY2(!all.failed(), qPrintable(all.error()));
        // Three records from the held window and two from the one after it.
        QCOMPARE(all.value->size(), 5);
        // Both windows were asked of the first server, though the second request was made after
        // the switch.
        QCOMPARE(m_server->received().size(), 2);
        QVERIFY(other.received().isEmpty());
    }

    void loginSendsAFormThatKeepsEveryCharacter() {
        reply(200, R"({"access_token":"tok-1","token_type":"bearer"})");
        // Holds the characters a form gives a meaning to: "&" and "=" would split the fields, "+"
        // would arrive as a blank and "%" would begin an escape. The blank and the "é" need
        // encoding too.
        const QString password = QStringLiteral("p&ss=wo rd+%é");
        const auto token = resultOf(AuthRepository(clients()).login("ana@example.org", password));
        QCOMPARE(*token.value, QStringLiteral("tok-1"));
        QCOMPARE(request().method, QByteArray("POST"));
        QCOMPARE(request().path, QByteArray("/auth/login"));
        QCOMPARE(request().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        const QList<std::pair<QString, QString>> expected{{"username", "ana@example.org"},
                                                          {"password", password}};
        // Compares the decoded fields and not the raw bytes, so a blank may be sent as "+" or as
        // "%20".
        QCOMPARE(formFields(request().body), expected);
    }

    // Each reply has status 200, so the failure has to come from reading the body.
    void loginNeedsATokenText_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no access_token") << QByteArray(R"({"token_type":"bearer"})");
        QTest::newRow("null access_token") << QByteArray(R"({"access_token":null})");
        // A number is refused, not turned into the text "5".
        QTest::newRow("numeric access_token") << QByteArray(R"({"access_token":5})");
        QTest::newRow("not an object") << QByteArray(R"(["tok"])");
    }

    void loginNeedsATokenText() {
        QFETCH(QByteArray, body);
        reply(200, body);
        QVERIFY(resultOf(AuthRepository(clients()).login("a", "b")).threw<DecodeError>());
    }

    void registerSendsItsMembersInOrder() {
        // An empty body is enough for success, as nothing is read from it.
        reply(201, "");
        // The currency comes before the names in the call but last in the body; distinct values
        // make a mix-up visible.
        QVERIFY(!resultOf(AuthRepository(clients()).registerUser("ana@example.org", "pw", "Ar", "Ana", "Rabe",
                                                                 "register-ana"))
                     .failed());
        QCOMPARE(request().path, QByteArray("/auth/register"));
        QCOMPARE(request().body,
                 QByteArray(R"({"email":"ana@example.org","password":"pw","first_name":"Ana",)"
                            R"("last_name":"Rabe","currency":"Ar"})"));
    }

    void profileMustBeAnObject() {
        reply(200, R"({"first_name":"Ana"})");
        // Valid JSON and a success status, but an array has no members to read a profile from.
        reply(200, "[]");
        AuthRepository repository(clients());
        QCOMPARE(resultOf(repository.me()).value->value("first_name").toString(), QStringLiteral("Ana"));
        QCOMPARE(request().path, QByteArray("/auth/me"));
        QVERIFY(resultOf(repository.me()).threw<DecodeError>());
    }

    void summaryIsTheUsersOrAnError() {
        // The categories are deliberately out of alphabetical order. They must keep the order of
        // the reply, whereas a QJsonObject sorts its keys and would give Eau, Loyer, Zébu.
        reply(
            200,
            R"({"monthly":[1,2.5],"income":5000,"budget_vs_actual":{"Zébu":{"planned":1,"actual":2},"Eau":{"planned":3,"actual":0},"Loyer":{"planned":5,"actual":5}}})");
        // Without the monthly and budget members the summary is an error, not a summary with empty
        // parts.
        reply(200, R"({"income":5000})");
        reply(500, "{}");
        AnalyticsRepository repository(clients());

        const auto summary = resultOf(repository.summary());
        QCOMPARE(request().path, QByteArray("/analytics/summary"));
        QCOMPARE(summary.value->income(), 5000.0);
        QCOMPARE(summary.value->monthly(), (QList<double>{1.0, 2.5}));
        QStringList categories;
        for (const BudgetVsActualEntry& member : summary.value->budgetVsActual())
            categories.append(member.category);
        QCOMPARE(categories, (QStringList{"Zébu", "Eau", "Loyer"}));

        QVERIFY(resultOf(repository.summary()).threw<DecodeError>());
        // A failing status gives an HttpError although the body is valid JSON.
        QVERIFY(resultOf(repository.summary()).threw<HttpError>());
    }

    // A page in the backend's order with the cursor of the next; the cursor goes back as "before", and
    // every read names the local zone.
    void journalIsReadInPages() {
        reply(200,
              R"({"items":[{"id":2,"action_type":"UPDATE_BUDGET"},{"id":1,"action_type":"CREATE_BUDGET"}],
                       "next":"abc"})");
        reply(200, R"({"items":[],"next":null})");
        // The transaction and budget lists accept a bare list, but a journal page does not, as it
        // would have no place for a cursor.
        reply(200, R"([{"id":1}])");
        HistoryRepository repository(clients());
        const auto journal = resultOf(repository.page(50));
        QCOMPARE(request().path, QByteArray("/history/"));
        const QUrlQuery first(QString::fromUtf8(request().query));
        QCOMPARE(first.queryItemValue("limit", QUrl::FullyDecoded), QStringLiteral("50"));
        // The first page leaves the cursor out altogether.
        QVERIFY(!first.hasQueryItem("before"));
        QCOMPARE(first.queryItemValue("tz", QUrl::FullyDecoded), TimeZone::localZoneId());
        QCOMPARE(journal.value->items.size(), 2);
        // The items stay in the order of the reply, and the numeric id 2 is read as text.
        QCOMPARE(journal.value->items.at(0).id, QStringLiteral("2"));
        QCOMPARE(journal.value->items.at(1).kind, JournalEntry::CreateBudget);
        QCOMPARE(journal.value->next, QStringLiteral("abc"));

        const auto last = resultOf(repository.page(50, QStringLiteral("abc")));
        QCOMPARE(QUrlQuery(QString::fromUtf8(request(1).query)).queryItemValue("before", QUrl::FullyDecoded),
                 QStringLiteral("abc"));
        QVERIFY(last.value->items.isEmpty());
        // The null cursor is read as an empty text, which tells the caller there are no older
        // entries to ask for.
        QVERIFY(last.value->next.isEmpty());
        QVERIFY(resultOf(repository.page(50)).threw<DecodeError>());
    }

    void theJournalCountIsSinceTheLastVisit() {
        reply(200, R"({"count":7})");
        reply(200, R"({"count":3})");
        reply(200, R"({})");
        HistoryRepository repository(clients());
        // The stored visit has no zone and is taken as local time.
        QCOMPARE(*resultOf(repository.countSinceVisit(QStringLiteral("2024-05-01T12:00:00.000"))).value, 7);
        QCOMPARE(request().path, QByteArray("/history/count"));
        const QDateTime visit(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime);
        // The expected value goes through the same conversion to UTC, so the check holds whatever
        // the zone of the machine.
        QCOMPARE(QUrlQuery(QString::fromUtf8(request().query)).queryItemValue("since", QUrl::FullyDecoded),
                 visit.toUTC().toString(Qt::ISODateWithMs));
        // Without an earlier visit no "since" is sent, and the server's count is taken as it is.
        QCOMPARE(*resultOf(repository.countSinceVisit(std::nullopt)).value, 3);
        QVERIFY(!QUrlQuery(QString::fromUtf8(request(1).query)).hasQueryItem("since"));
        // A reply without a count is an error; reading it as 0 would hide the fault.
        QVERIFY(resultOf(repository.countSinceVisit(std::nullopt)).threw<DecodeError>());
        // A stored visit that is not a date asks nothing.
        QCOMPARE(*resultOf(repository.countSinceVisit(QStringLiteral("demain"))).value, 0);
        // Four calls but three requests: the last one got its 0 without asking the server.
        QCOMPARE(m_server->received().size(), 3);
    }

    void expensesByCategoryOfAPeriod() {
        // The expenses without a category come under an empty name and must be kept as a row of
        // their own.
        reply(200,
              R"([{"category":"Courses","amount":45000,"count":2},{"category":"","amount":5,"count":1}])");
        // Lacks the category and the count, so the second call has to fail.
        reply(200, R"([{"amount":1}])");
        AnalyticsRepository repository(clients());
        // The same December at +3 hours as in the walk over the unforeseen expenses, with the same
        // UTC bounds.
        const QDateTime from(QDate(2026, 12, 1), QTime(0, 0), QTimeZone(3 * 3600));
        const auto totals = resultOf(repository.expensesByCategory(from, from.addMonths(1).addMSecs(-1)));
        QCOMPARE(request().path, QByteArray("/analytics/categories"));
        const QUrlQuery query(QString::fromUtf8(request().query));
        QCOMPARE(query.queryItemValue("from", QUrl::FullyDecoded),
                 QStringLiteral("2026-11-30T21:00:00.000Z"));
        QCOMPARE(query.queryItemValue("to", QUrl::FullyDecoded), QStringLiteral("2026-12-31T20:59:59.999Z"));
        QCOMPARE(query.queryItemValue("type", QUrl::FullyDecoded), QStringLiteral("sortie"));
        QCOMPARE(query.queryItemValue("tz", QUrl::FullyDecoded), TimeZone::localZoneId());
        QCOMPARE(*totals.value, (QList<CategoryTotal>{{"Courses", 45000, 2}, {"", 5, 1}}));
        QVERIFY(resultOf(repository.expensesByCategory(from, from)).threw<DecodeError>());
    }

    // The counterpart of the walk that keeps its client: separate calls on one repository follow
    // m_client, for instance after the server address was changed.
    void eachCallUsesTheClientCurrentAtThatCall() {
        TestServer other;
        QVERIFY(other.listen());
        BudgetsRepository repository(clients());
        reply(200, "[]");
        QVERIFY(!resultOf(repository.list()).failed());
        m_client = HttpClient::create(HttpClientConfig{other.url()});
        other.enqueue(ScriptedReply::json(200, "[]"));
        QVERIFY(!resultOf(repository.list()).failed());
        // One request on each server shows that the switch took effect exactly between the two
        // calls.
        QCOMPARE(m_server->received().size(), 1);
        QCOMPARE(other.received().size(), 1);
    }
};

// The tests need an event loop for the network but no window system, so a core application is
// enough. The moc output is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestRepositories)
#include "tst_repositories.moc"
