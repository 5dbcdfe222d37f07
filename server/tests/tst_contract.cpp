/*
 * Drives a running server over HTTP through accounts, transactions, budgets, the summary and the
 * journal, and compares the replies with figures worked out by hand. One Fixture serves all tests,
 * so they and their data rows keep apart by signing up under different e-mail addresses, usually
 * through signedUp(), and count on a new account being empty. Windows such as the current week or
 * month are computed from the clock, so the expected amounts follow the day of the run. After each
 * test cleanup() empties the proxy's list of violations, which a test that provokes one must
 * therefore read first.
 */
#include "fixture.h"

#include <QtTest>

// Walks the whole REST contract once, the way the desktop client uses it. It also runs behind the
// validating proxy (see ServerProcess), where every request and reply must match the OpenAPI
// document: cleanup() fails a test that the proxy found at fault.
class ContractTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contractDocumentIsPublic();
    void proxyRefusesWhatTheDocumentForbids();
    void accountLifecycle();
    void logoutRevokesOnlyThatToken();
    void transactionsCrudAndPaging();
    void optionalMembersTakeDefaults();
    void budgetUsedFollowsPeriodWindow_data();
    void budgetUsedFollowsPeriodWindow();
    void summaryFigures();
    void journalRecordsEveryChange();
    void renamingABudgetRenamesItsExpenses_data();
    void renamingABudgetRenamesItsExpenses();
    void theUserChangesTheirCurrency_data();
    void theUserChangesTheirCurrency();

private:
    std::unique_ptr<ApiClient> signedUp(const QString& email);

    Fixture m_fixture;
};

void ContractTest::initTestCase() {
    // A skip or a failure here keeps QtTest from running the remaining tests.
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// QtTest calls this after each test function and each data row. Reading the violations also clears
// them, so a fault is charged to the test that caused it.
void ContractTest::cleanup() {
    const QStringList violations = m_fixture.server().contractViolations();
    QVERIFY2(violations.isEmpty(), qPrintable("against the OpenAPI document:\n" + violations.join('\n')));
}

void ContractTest::contractDocumentIsPublic() {
    const Reply reply = m_fixture.client()->get("/openapi.json");
    QCOMPARE(reply.status, 200);
    const QJsonObject document = reply.object();
    // The final dot matters: 3.1.0 passes, while 3.10 does not.
    QVERIFY2(document.value("openapi").toString().startsWith("3.1."), reply.body.left(200).constData());
    const QJsonObject paths = document.value("paths").toObject();
    for (const char* path : {"/auth/login", "/transactions/{id}", "/history/", "/openapi.json"})
        QVERIFY2(paths.contains(path), path);
}

// Without this, a proxy that validated nothing would let every run pass. (No QSKIP in the direct
// run: ctest would report the whole suite as skipped.)
void ContractTest::proxyRefusesWhatTheDocumentForbids() {
    if (!m_fixture.server().behindContractProxy())
        return;
    auto client = signedUp("refused@example.org");
    QVERIFY(client);
    const Reply refused =
        client->post("/transactions/", transactionBody("Courses", -10.0, "2026-12-14T09:30:00.000"));
    // The server answers 422 to a negative amount as well, so the status alone cannot tell who
    // refused; the body below can.
    QCOMPARE(refused.status, 422);
    // The proxy's own answer, naming the member, not the server's {"detail"}.
    QVERIFY2(refused.object().value("validation").toArray().size() == 1 && refused.body.contains("amount"),
             refused.body.constData());
    // Taking the violations here empties the list. Left in place, the refusal this test provokes
    // on purpose would make cleanup() fail it.
    QVERIFY(!m_fixture.server().contractViolations().isEmpty());
}

// Returns null when the sign-up fails, because QVERIFY can only be used in a function that returns
// void; callers check the pointer with QVERIFY before using it.
std::unique_ptr<ApiClient> ContractTest::signedUp(const QString& email) {
    auto client = m_fixture.client();
    if (!client->signUp(email))
        return nullptr;
    return client;
}

void ContractTest::accountLifecycle() {
    auto client = m_fixture.client();
    // The address is registered in mixed case and comes back in lower case; the duplicate and the
    // login below use yet other spellings and must reach the same account.
    const Reply created = client->registerUser("Hery@Example.org", "long enough password");
    QCOMPARE(created.status, 201);
    QVERIFY(created.object().value("id").isDouble());
    QCOMPARE(created.object().value("email").toString(), QString("hery@example.org"));
    QCOMPARE(created.object().value("subscription_type").toString(), QString("free"));

    const Reply duplicate = client->registerUser("HERY@example.ORG", "another long password");
    QCOMPARE(duplicate.status, 409);
    QVERIFY(duplicate.hasDetail());

    QCOMPARE(client->login("hery@example.org", "wrong password!").status, 401);
    // A password holding form delimiters must arrive intact.
    QCOMPARE(client->registerUser("form@example.org", "a&b=c+d %e").status, 201);
    // Unescaped in a form body, the & would cut the password down to a, so a 200 here shows that
    // it was encoded and decoded whole.
    QCOMPARE(client->login("form@example.org", "a&b=c+d %e").status, 200);

    const Reply login = client->login("HERY@example.org", "long enough password");
    QCOMPARE(login.status, 200);
    QCOMPARE(login.object().value("token_type").toString(), QString("bearer"));
    const QString token = login.object().value("access_token").toString();
    // 32 bytes are 256 bits, which take 43 characters in base64url without padding. fromBase64()
    // skips characters outside that alphabet, so a token holding some could come out shorter.
    QCOMPARE(QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);

    client->setToken(token.toLatin1());
    const QJsonObject me = client->get("/auth/me").object();
    QCOMPARE(me.value("id").toInteger(), created.object().value("id").toInteger());
    QCOMPARE(me.value("email").toString(), QString("hery@example.org"));
    QCOMPARE(me.value("first_name").toString(), QString("Rova"));
    QCOMPARE(me.value("last_name").toString(), QString("Rakoto"));
    QCOMPARE(me.value("currency").toString(), QString("Ar"));
    QCOMPARE(me.value("subscription_type").toString(), QString("free"));
}

// phone and laptop are two sessions of one account, each with a token of its own: the first from
// signedUp(), the second from a plain login.
void ContractTest::logoutRevokesOnlyThatToken() {
    auto phone = signedUp("logout@example.org");
    QVERIFY(phone);
    auto laptop = m_fixture.client();
    // This has to be the password signUp() registers with, or the login gets 401.
    const Reply login = laptop->login("logout@example.org", "correct horse battery");
    QCOMPARE(login.status, 200);
    laptop->setToken(login.object().value("access_token").toString().toLatin1());

    const Reply out = phone->send("POST", "/auth/logout", {}, {});
    QCOMPARE(out.status, 204);
    QVERIFY(out.body.isEmpty());
    QCOMPARE(phone->get("/auth/me").status, 401);
    QCOMPARE(phone->get("/transactions/").status, 401);
    QCOMPARE(laptop->get("/auth/me").status, 200);
    // Signing out again, or with a token never issued, changes nothing and is no error.
    QCOMPARE(phone->send("POST", "/auth/logout", {}, {}).status, 204);
    phone->setToken("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    QCOMPARE(phone->send("POST", "/auth/logout", {}, {}).status, 204);
    QCOMPARE(laptop->get("/auth/me").status, 200);
    // The document requires a token here, so the validating proxy would refuse this request itself
    // and the server would never see it: only the direct run sends it.
    if (!m_fixture.server().behindContractProxy()) {
        phone->setToken({});
        QCOMPARE(phone->send("POST", "/auth/logout", {}, {}).status, 401);
    }
}

void ContractTest::transactionsCrudAndPaging() {
    auto client = signedUp("paging@example.org");
    QVERIFY(client);
    // Day 0 to day 24 gives T0 to T24, dated 1 to 25 March with rising ids.
    const QDateTime base(QDate(2025, 3, 1), QTime(9, 0));
    QList<qint64> ids;
    for (int day = 0; day < 25; ++day) {
        const Reply reply =
            client->post("/transactions/", transactionBody(QString("T%1").arg(day), 100.0 + day,
                                                           clientDate(base.addDays(day))));
        QCOMPARE(reply.status, 201);
        ids.append(reply.object().value("id").toInteger());
    }
    // Same date as the newest: the later id comes first.
    const Reply twin = client->post(
        "/transactions/", transactionBody("Twin", 1.5, clientDate(base.addDays(24)), "entree", false));
    QCOMPARE(twin.status, 201);

    // Newest first, Twin at index 0 and ids[25 - n] at index n from 1 on: index 1 holds ids[24]
    // and index 19 holds ids[6].
    const QJsonArray first = client->get("/transactions/?skip=0&limit=20").array();
    QCOMPARE(first.size(), 20);
    QCOMPARE(first[0].toObject().value("designation").toString(), QString("Twin"));
    QCOMPARE(first[1].toObject().value("id").toInteger(), ids[24]);
    QCOMPARE(first[19].toObject().value("id").toInteger(), ids[6]);
    // 26 transactions less the 20 skipped leave 6, ids[5] down to ids[0]; a limit beyond the end
    // is no error.
    const QJsonArray second = client->get("/transactions/?skip=20&limit=20").array();
    QCOMPARE(second.size(), 6);
    QCOMPARE(second[5].toObject().value("id").toInteger(), ids[0]);
    QCOMPARE(client->get("/transactions/?limit=500").array().size(), 26);

    // A UTC date is kept as sent, and the reply carries every member the client reads.
    const QJsonObject changed{
        {"designation", "Loyer"}, {"observation", "mars"},        {"date", "2025-03-05T14:07:00.000Z"},
        {"amount", 1500.0},       {"transaction_type", "sortie"}, {"isImprevu", true}};
    const QString item = QString("/transactions/%1").arg(ids[3]);
    const Reply updated = client->put(item, changed);
    QCOMPARE(updated.status, 200);
    // Comparing whole objects also catches a member that is missing or was added, which checks of
    // single values would pass over.
    QJsonObject expected = changed;
    expected.insert("id", ids[3]);
    QCOMPARE(updated.object(), expected);
    QCOMPARE(client->get(item).object(), expected);

    QCOMPARE(client->remove(item).status, 204);
    QCOMPARE(client->get(item).status, 404);
    QCOMPARE(client->remove(item).status, 404);
    QCOMPARE(client->get("/transactions/?limit=100").array().size(), 25);
}

void ContractTest::optionalMembersTakeDefaults() {
    auto client = signedUp("defaults@example.org");
    QVERIFY(client);
    const Reply transaction = client->post("/transactions/", {{"designation", "Pain"},
                                                              {"date", "2026-01-02T08:00:00.000"},
                                                              {"amount", 2.5},
                                                              {"transaction_type", "sortie"}});
    QCOMPARE(transaction.status, 201);
    // The default text tells a member that is absent from one that is empty; plain toString()
    // gives an empty text for both.
    QCOMPARE(transaction.object().value("observation").toString(QStringLiteral("missing")), QString(""));
    // Compared as a QJsonValue for the same reason: toBool() would turn a missing member into
    // false.
    QCOMPARE(transaction.object().value("isImprevu"), QJsonValue(false));

    // With no period the budget counts expenses of all time, so the 2.5 dated January 2026 is in
    // used whatever today's date is.
    const Reply budget = client->post("/budgets/", {{"name", "Pain"}, {"limit", 10.0}});
    QCOMPARE(budget.status, 201);
    const QJsonObject expected{{"id", budget.object().value("id")},
                               {"name", "Pain"},
                               {"limit", 10.0},
                               {"used", 2.5},
                               {"unit", ""},
                               {"unit_price", 0.0},
                               {"quantity", 0.0},
                               {"period", ""}};
    QCOMPARE(budget.object(), expected);
    QCOMPARE(client->get("/budgets/").array(), QJsonArray{expected});
}

// Each row gives a period, a date for an older expense and the total expected from 10 spent now
// and 100 spent on that date: 10 when the window shuts the older one out, 110 when it does not.
void ContractTest::budgetUsedFollowsPeriodWindow_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QDateTime>("outside"); // a date just outside the current window
    QTest::addColumn<double>("used");

    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QTime noon(12, 0);
    QTest::newRow("day") << "Jours" << QDateTime(today.addDays(-1), noon) << 10.0;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this is the Sunday before the current
    // ISO week: on a Wednesday it goes back 3 days.
    QTest::newRow("ISO week") << "Semaine" << QDateTime(today.addDays(-today.dayOfWeek()), noon) << 10.0;
    QTest::newRow("month") << "Mois" << QDateTime(QDate(today.year(), today.month(), 1).addDays(-1), noon)
                           << 10.0;
    QTest::newRow("year") << QStringLiteral("Année") << QDateTime(QDate(today.year() - 1, 12, 31), noon)
                          << 10.0;
    // Trimestre is not one of the labels with a window, so even an expense three years old counts:
    // 10 + 100.
    QTest::newRow("other label is all time") << "Trimestre" << now.addYears(-3) << 110.0;
}

void ContractTest::budgetUsedFollowsPeriodWindow() {
    QFETCH(QString, period);
    QFETCH(QDateTime, outside);
    QFETCH(double, used);

    auto client = signedUp(QString("budget-%1@example.org").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(client);
    const QString name = "Courses";
    const QString now = clientDate(QDateTime::currentDateTime());
    // The amounts are different powers of ten, so a wrong total names its cause: 1010 would mean
    // that the unforeseen expense was counted.
    QCOMPARE(client->post("/transactions/", transactionBody(name, 10.0, now)).status, 201);
    QCOMPARE(client->post("/transactions/", transactionBody(name, 100.0, clientDate(outside))).status, 201);
    // None of these count: unforeseen, income, another category.
    QCOMPARE(client->post("/transactions/", transactionBody(name, 1000.0, now, "sortie", true)).status, 201);
    QCOMPARE(client->post("/transactions/", transactionBody(name, 10000.0, now, "entree")).status, 201);
    QCOMPARE(client->post("/transactions/", transactionBody("Loisirs", 100000.0, now)).status, 201);

    // The expenses were stored before the budget, so used has to be worked out from them on
    // creation instead of starting at zero.
    const Reply created = client->post("/budgets/", budgetBody(name, 500.0, period));
    QCOMPARE(created.status, 201);
    QCOMPARE(created.object().value("used").toDouble(), used);

    const QJsonArray budgets = client->get("/budgets/").array();
    QCOMPARE(budgets.size(), 1);
    const QJsonObject budget = budgets[0].toObject();
    QCOMPARE(budget.value("used").toDouble(), used);
    QCOMPARE(budget.value("name").toString(), name);
    QCOMPARE(budget.value("limit").toDouble(), 500.0);
    QCOMPARE(budget.value("unit").toString(), QString("kg"));
    QCOMPARE(budget.value("unit_price").toDouble(), 125.0);
    QCOMPARE(budget.value("quantity").toDouble(), 4.0);
    QCOMPARE(budget.value("period").toString(), period);

    const QString item = QString("/budgets/%1").arg(budget.value("id").toInteger());
    // In the month row used becomes 100000 + 10 = 100010, and in the all-time row 100000 + 110 =
    // 100110.
    const Reply renamed = client->put(item, budgetBody("Loisirs", 800.0, period));
    QCOMPARE(renamed.status, 200);
    // The budget's own expenses follow it into the new name, where they join the 100 000 already there.
    QCOMPARE(renamed.object().value("used").toDouble(), 100000.0 + used);
    QCOMPARE(client->remove(item).status, 204);
    QCOMPARE(client->get("/budgets/").array().size(), 0);
}

void ContractTest::summaryFigures() {
    auto client = signedUp("summary@example.org");
    QVERIFY(client);
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QDateTime lastMonth(QDate(today.year(), today.month(), 1).addMonths(-1), QTime(12, 0));
    QCOMPARE(
        client->post("/transactions/", transactionBody("Salaire", 5000.0, clientDate(now), "entree")).status,
        201);
    QCOMPARE(client->post("/transactions/", transactionBody("Loyer", 1200.0, clientDate(now))).status, 201);
    QCOMPARE(client->post("/transactions/", transactionBody("Panne", 300.0, clientDate(now), "sortie", true))
                 .status,
             201);
    QCOMPARE(client->post("/transactions/", transactionBody("Loyer", 700.0, clientDate(lastMonth))).status,
             201);
    // Created in this order so that sorted keys would come out the other way round.
    QCOMPARE(client->post("/budgets/", budgetBody("Loyer", 2000.0, "Mois")).status, 201);
    QCOMPARE(client->post("/budgets/", budgetBody("Autre", 100.0, "Tout")).status, 201);

    const Reply reply = client->get("/analytics/summary");
    QCOMPARE(reply.status, 200);
    const QJsonObject summary = reply.object();
    // Expenses are 1200 + 300 + 700 = 2200, last month included, and 5000 - 2200 leaves 2800.
    // These totals have no window, unlike the monthly budget.
    QCOMPARE(summary.value("income").toDouble(), 5000.0);
    QCOMPARE(summary.value("expenses").toDouble(), 2200.0);
    QCOMPARE(summary.value("current_balance").toDouble(), 2800.0);
    // The unspent part of each budget (800 and 100) is set aside.
    QCOMPARE(summary.value("real_balance").toDouble(), 1900.0);
    QCOMPARE(summary.value("total_imprevu").toDouble(), 300.0);
    // The sum of the two limits, 2000 + 100, not the ordinary expenses, which come to 1200 + 700 =
    // 1900.
    QCOMPARE(summary.value("total_planned").toDouble(), 2100.0);

    const QJsonArray monthly = summary.value("monthly").toArray();
    // Twelve months, the oldest first: index 11 is the current one with 1200 + 300, unforeseen
    // included, and index 10 the one before with 700.
    QCOMPARE(monthly.size(), 12);
    QCOMPARE(monthly[11].toDouble(), 1500.0);
    QCOMPARE(monthly[10].toDouble(), 700.0);
    const QJsonArray weekly = summary.value("weekly").toArray();
    QCOMPARE(weekly.size(), 7);
    QCOMPARE(weekly[6].toDouble(), 1500.0);

    const QJsonObject versus = summary.value("budget_vs_actual").toObject();
    // Last month's 700 is outside the budget's window and the 300 has another name and is
    // unforeseen, so 1200 remains.
    QCOMPARE(versus.value("Loyer").toObject(), (QJsonObject{{"planned", 2000.0}, {"actual", 1200.0}}));
    QCOMPARE(versus.value("Autre").toObject(), (QJsonObject{{"planned", 100.0}, {"actual", 0.0}}));
    // QJsonObject sorts its keys, so the order the server wrote can only be seen in the raw body.
    QVERIFY2(reply.body.indexOf("\"Loyer\"") < reply.body.indexOf("\"Autre\""), "budget order is lost");
}

void ContractTest::journalRecordsEveryChange() {
    auto client = signedUp("journal@example.org");
    QVERIFY(client);
    const QString date = clientDate(QDateTime::currentDateTime());
    const qint64 tx =
        client->post("/transactions/", transactionBody("Marché", 2500.0, date)).object()["id"].toInteger();
    QCOMPARE(client->put(QString("/transactions/%1").arg(tx), transactionBody("Marché", 3000.0, date)).status,
             200);
    QCOMPARE(client->remove(QString("/transactions/%1").arg(tx)).status, 204);
    const qint64 budget =
        client->post("/budgets/", budgetBody("Essence", 40000.0, "Mois")).object()["id"].toInteger();
    QCOMPARE(client->put(QString("/budgets/%1").arg(budget), budgetBody("Essence", 45000.0, "Mois")).status,
             200);
    QCOMPARE(client->remove(QString("/budgets/%1").arg(budget)).status, 204);

    const QJsonArray journal = client->get("/history/").array();
    // The journal lists the newest entry first, so this is the reverse of the calls above: indexes
    // 0 to 2 are about the budget, 3 to 5 about the transaction.
    const QStringList expected{"DELETE_BUDGET",      "UPDATE_BUDGET",      "CREATE_BUDGET",
                               "DELETE_TRANSACTION", "UPDATE_TRANSACTION", "CREATE_TRANSACTION"};
    QCOMPARE(journal.size(), expected.size());
    for (qsizetype i = 0; i < journal.size(); ++i) {
        const QJsonObject entry = journal[i].toObject();
        QCOMPARE(entry.value("action_type").toString(), expected[i]);
        const QString description = entry.value("description").toString();
        QVERIFY2(description.contains(i < 3 ? "Essence" : "Marché"), qPrintable(description));
        const QString timestamp = entry.value("timestamp").toString();
        QVERIFY2(timestamp.endsWith('Z'), qPrintable(timestamp));
        QVERIFY(QDateTime::fromString(timestamp, Qt::ISODateWithMs).isValid());
        QCOMPARE(entry.value("created_at").toString(), timestamp);
    }
    // Entry 1 is the budget update to 45000. Only 45 is looked for, so the way thousands are
    // grouped does not matter.
    QVERIFY(journal[1].toObject().value("description").toString().contains("45"));
}

void ContractTest::renamingABudgetRenamesItsExpenses_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<double>("used");
    QTest::addColumn<QStringList>("designations");
    // The start of the journal's newest entry.
    QTest::addColumn<QString>("journal");

    // The user's two ordinary expenses follow the budget; the income and the unforeseen expense that
    // share the name, and another user's expense, do not.
    QTest::newRow("renamed") << "Essence" << 5000.0
                             << QStringList{"Carburant", "Carburant", "Essence", "Essence", "Loyer"}
                             << QString("Budget « Carburant » renommé en « Essence » (2 transactions)");
    // The limit goes from 40000 to 45000 with the name unchanged, so the entry must say modifié
    // rather than renommé, and the use stays 2000 + 3000.
    QTest::newRow("same name, another limit")
        << "Carburant" << 5000.0 << QStringList{"Carburant", "Carburant", "Carburant", "Carburant", "Loyer"}
        << QString("Budget « Carburant » modifié : 45");
}

void ContractTest::renamingABudgetRenamesItsExpenses() {
    QFETCH(QString, newName);
    QFETCH(double, used);
    QFETCH(QStringList, designations);
    QFETCH(QString, journal);
    // "same name, another limit" becomes same-name-another-limit, fit for an e-mail address.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '-').remove(',');
    auto client = signedUp(QString("rename-%1@example.org").arg(tag));
    QVERIFY(client);
    auto other = signedUp(QString("rename-other-%1@example.org").arg(tag));
    QVERIFY(other);
    const QString date = clientDate(QDateTime::currentDateTime());
    QCOMPARE(other->post("/transactions/", transactionBody("Carburant", 700.0, date)).status, 201);
    // Only the 2000 and the 3000 are ordinary expenses under the budget's name and make up the
    // 5000; the 400 is income and the 500 unforeseen, so both keep the name Carburant.
    const QList<QJsonObject> bodies{
        transactionBody("Loyer", 100.0, date),
        transactionBody("Carburant", 2000.0, date),
        transactionBody("Carburant", 3000.0, date),
        transactionBody("Carburant", 400.0, date, "entree"),
        transactionBody("Carburant", 500.0, date, "sortie", true),
    };
    for (const QJsonObject& body : bodies)
        QCOMPARE(client->post("/transactions/", body).status, 201);
    const qint64 budget =
        client->post("/budgets/", budgetBody("Carburant", 40000.0, "Mois")).object()["id"].toInteger();

    const Reply renamed =
        client->put(QString("/budgets/%1").arg(budget), budgetBody(newName, 45000.0, "Mois"));
    QCOMPARE(renamed.status, 200);
    QCOMPARE(renamed.object().value("name").toString(), newName);
    QCOMPARE(renamed.object().value("used").toDouble(), used);

    QStringList stored;
    for (const QJsonValue& transaction : everyTransaction(*client))
        stored.append(transaction.toObject().value("designation").toString());
    // The five share one date, so sorting keeps the comparison from resting on the order in which
    // they are listed.
    stored.sort();
    QCOMPARE(stored, designations);
    // This account holds a single expense, which would read Essence if the rename reached beyond
    // its user.
    QCOMPARE(everyTransaction(*other).first().toObject().value("designation").toString(),
             QString("Carburant"));
    const QString description =
        client->get("/history/").array().first().toObject().value("description").toString();
    QVERIFY2(description.startsWith(journal), qPrintable(description));
}

void ContractTest::theUserChangesTheirCurrency_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // What the account holds afterwards: the new value when accepted, the Ar it was registered
    // with when refused.
    QTest::addColumn<QString>("currency");

    QTest::newRow("euro") << QByteArray(R"({"currency":"€"})") << 200 << QString("€");
    QTest::newRow("trimmed") << QByteArray(R"({"currency":"  FCFA "})") << 200 << QString("FCFA");
    QTest::newRow("blank") << QByteArray(R"({"currency":"  "})") << 422 << QString("Ar");
    QTest::newRow("missing") << QByteArray(R"({})") << 422 << QString("Ar");
    QTest::newRow("not a text") << QByteArray(R"({"currency":12})") << 422 << QString("Ar");
}

void ContractTest::theUserChangesTheirCurrency() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, currency);
    auto client = signedUp(QString("currency-%1@example.org").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(client);
    // The validating proxy refuses what the document forbids before the server sees it.
    if (status != 200 && m_fixture.server().behindContractProxy())
        QSKIP("The document itself refuses this body");

    const Reply changed = client->send("PATCH", "/auth/me", body, "application/json");
    QCOMPARE(changed.status, status);
    if (status == 200)
        QCOMPARE(changed.object().value("currency").toString(), currency);
    else
        QVERIFY(changed.hasDetail());
    // Read back in a second request, so a refusal that still stored something would show.
    QCOMPARE(client->get("/auth/me").object().value("currency").toString(), currency);

    // Amounts journaled from now on carry the new currency.
    QCOMPARE(client->post("/budgets/", budgetBody("Loyer", 300000.0, "Mois")).status, 201);
    const QString description =
        client->get("/history/").array().first().toObject().value("description").toString();
    // The space before it makes the match cover the whole currency: an untrimmed FCFA with its
    // trailing space would fail, and so would a refused value.
    QVERIFY2(description.endsWith(" " + currency), qPrintable(description));

    // As in the logout test, the direct run alone sends a request without a token.
    if (!m_fixture.server().behindContractProxy()) {
        client->setToken({});
        QCOMPARE(client->send("PATCH", "/auth/me", R"({"currency":"€"})", "application/json").status, 401);
    }
}

QTEST_GUILESS_MAIN(ContractTest)
#include "tst_contract.moc"
