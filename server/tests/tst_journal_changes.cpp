/*
 * Checks the "changes" member of journal entries: a list of field, before and after for the values
 * an update altered or a deletion removed. A test signs up a fresh user, writes through the API
 * and reads that user's own journal back, so entries of other tests cannot mix in. The expected
 * lists are built with change(), in the order the fields must have. The last test sends many
 * updates at once and follows the values from entry to entry.
 */
#include "fixture.h"

#include <QtTest>

// What the journal says an update changed and a deletion removed.
class JournalChangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void transactionUpdateRecordsEachChangedField_data();
    void transactionUpdateRecordsEachChangedField();
    void budgetUpdateRecordsEachChangedField();
    void deletionRecordsTheRemovedValues();
    void otherMembersKeepTheirContract();
    void concurrentUpdatesChainTheirValues();

private:
    std::unique_ptr<ApiClient> signedUp(const QString& email);
    // The newest journal entry of the client's user.
    static QJsonObject newestEntry(ApiClient& client);

    Fixture m_fixture;
    // Numbers the addresses handed to signUp, so that data rows sharing one email argument still
    // get an account each.
    int m_users = 0;
};

namespace {
// Deletions pass QJsonValue::Null as after, which gives a JSON null and not a missing member.
QJsonObject change(const QString& field, const QJsonValue& before, const QJsonValue& after) {
    return {{"field", field}, {"before", before}, {"after", after}};
}

// Has no offset and is expected back letter for letter as a before value, so the journal has to
// report the text the client wrote.
const QString firstDate = QStringLiteral("2024-03-05T14:07:00.000");
} // namespace

void JournalChangesTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Puts a running number before the address, so the first two calls get the prefixes 1- and 2-. A
// refused sign-up gives null, because QVERIFY cannot leave a function that returns a value;
// callers check the pointer before using it.
std::unique_ptr<ApiClient> JournalChangesTest::signedUp(const QString& email) {
    auto client = m_fixture.client();
    if (!client->signUp(QStringLiteral("%1-%2").arg(++m_users).arg(email)))
        return nullptr;
    return client;
}

// Relies on the journal listing the newest entry first. For an empty journal first() is undefined,
// and the result is an empty object.
QJsonObject JournalChangesTest::newestEntry(ApiClient& client) {
    return client.get("/history/").array().first().toObject();
}

void JournalChangesTest::transactionUpdateRecordsEachChangedField_data() {
    QTest::addColumn<QJsonObject>("edited");
    QTest::addColumn<QJsonArray>("changes");

    // Equals the body the test creates first, and the rows are variations of it: whatever differs
    // from it must come out in the list, and nothing else.
    const QJsonObject original = transactionBody("Eau", 1500.0, firstDate);
    QTest::newRow("nothing changed") << original << QJsonArray();
    QTest::newRow("amount") << transactionBody("Eau", 2000.0, firstDate)
                            << QJsonArray{change("amount", 1500.0, 2000.0)};
    QTest::newRow("category") << transactionBody("Électricité", 1500.0, firstDate)
                              << QJsonArray{change("designation", "Eau", "Électricité")};
    // The new date is recorded as sent, a day without a time filled in.
    QTest::newRow("date") << transactionBody("Eau", 1500.0, "2024-03-06")
                          << QJsonArray{change("date", firstDate, "2024-03-06")};
    QTest::newRow("type") << transactionBody("Eau", 1500.0, firstDate, "entree")
                          << QJsonArray{change("transaction_type", "sortie", "entree")};
    QJsonObject noted = original;
    noted["observation"] = "Facture de mars";
    QTest::newRow("note") << noted << QJsonArray{change("observation", "", "Facture de mars")};
    QTest::newRow("unforeseen") << transactionBody("Eau", 1500.0, firstDate, "sortie", true)
                                << QJsonArray{change("isImprevu", false, true)};
    // Unchanged fields are left out without disturbing the order: date, type and note lie between
    // designation and isImprevu in the full list that a deletion records.
    QTest::newRow("several, in field order")
        << transactionBody("Gaz", 99.5, firstDate, "sortie", true)
        << QJsonArray{change("amount", 1500.0, 99.5), change("designation", "Eau", "Gaz"),
                      change("isImprevu", false, true)};
}

void JournalChangesTest::transactionUpdateRecordsEachChangedField() {
    QFETCH(QJsonObject, edited);
    QFETCH(QJsonArray, changes);
    auto client = signedUp("tx@example.org");
    QVERIFY(client);
    const qint64 id =
        client->post("/transactions/", transactionBody("Eau", 1500.0, firstDate)).object()["id"].toInteger();
    // A creation has nothing to compare with, so its entry lacks the member altogether, unlike an
    // update that changed nothing.
    QVERIFY(!newestEntry(*client).contains("changes"));

    QCOMPARE(client->put(QString("/transactions/%1").arg(id), edited).status, 200);
    const QJsonObject entry = newestEntry(*client);
    QCOMPARE(entry.value("action_type").toString(), QString("UPDATE_TRANSACTION"));
    QCOMPARE(entry.value("changes").toArray(), changes);
    // toArray() turns a missing member into an empty array too, so the row without changes would
    // pass the comparison either way; this line demands a real list, even an empty one.
    QVERIFY(entry.value("changes").isArray());
}

void JournalChangesTest::budgetUpdateRecordsEachChangedField() {
    auto client = signedUp("budget@example.org");
    QVERIFY(client);
    QJsonObject budget = budgetBody("Loyer", 300000.0, "Mois");
    budget["unit"] = "mois";
    budget["unit_price"] = 300000.0;
    budget["quantity"] = 1.0;
    const qint64 id = client->post("/budgets/", budget).object()["id"].toInteger();
    const QString path = QString("/budgets/%1").arg(id);

    // Sending the stored values again is accepted and must leave no change listed.
    QCOMPARE(client->put(path, budget).status, 200);
    QCOMPARE(newestEntry(*client).value("changes").toArray(), QJsonArray());

    // All six fields differ from the first body, so the list shows the full field order of a
    // budget. In both bodies the limit is unit price times quantity: 300000 × 1, then 200000 × 3 =
    // 600000.
    QJsonObject edited{{"name", "Logement"},     {"limit", 600000.0}, {"unit", "trimestre"},
                       {"unit_price", 200000.0}, {"quantity", 3.0},   {"period", "Année"}};
    QCOMPARE(client->put(path, edited).status, 200);
    const QJsonObject entry = newestEntry(*client);
    QCOMPARE(entry.value("action_type").toString(), QString("UPDATE_BUDGET"));
    QCOMPARE(entry.value("changes").toArray(),
             (QJsonArray{change("name", "Loyer", "Logement"), change("limit", 300000.0, 600000.0),
                         change("unit", "mois", "trimestre"), change("unit_price", 300000.0, 200000.0),
                         change("quantity", 1.0, 3.0), change("period", "Mois", "Année")}));
}

void JournalChangesTest::deletionRecordsTheRemovedValues() {
    auto client = signedUp("delete@example.org");
    QVERIFY(client);
    const qint64 tx =
        client->post("/transactions/", transactionBody("Eau", 1500.0, firstDate, "sortie", true))
            .object()["id"]
            .toInteger();
    QCOMPARE(client->remove(QString("/transactions/%1").arg(tx)).status, 204);
    QJsonObject entry = newestEntry(*client);
    QCOMPARE(entry.value("action_type").toString(), QString("DELETE_TRANSACTION"));
    // The entry lists all six fields, even the observation that was empty, with null as what came
    // after.
    QCOMPARE(entry.value("changes").toArray(),
             (QJsonArray{
                 change("amount", 1500.0, QJsonValue::Null), change("designation", "Eau", QJsonValue::Null),
                 change("date", firstDate, QJsonValue::Null),
                 change("transaction_type", "sortie", QJsonValue::Null),
                 change("observation", "", QJsonValue::Null), change("isImprevu", true, QJsonValue::Null)}));

    const qint64 budget =
        client->post("/budgets/", budgetBody("Loyer", 300.0, "Mois")).object()["id"].toInteger();
    QCOMPARE(client->remove(QString("/budgets/%1").arg(budget)).status, 204);
    entry = newestEntry(*client);
    QCOMPARE(entry.value("action_type").toString(), QString("DELETE_BUDGET"));
    const QJsonArray removed = entry.value("changes").toArray();
    // This budget is created without naming a unit, a unit price or a quantity, so positions 2 to
    // 4 are only counted; name, limit and period are checked by value.
    QCOMPARE(removed.size(), 6);
    QCOMPARE(removed[0].toObject(), change("name", "Loyer", QJsonValue::Null));
    QCOMPARE(removed[1].toObject(), change("limit", 300.0, QJsonValue::Null));
    QCOMPARE(removed[5].toObject(), change("period", "Mois", QJsonValue::Null));
}

// Older clients read these members only; "changes" is the one addition.
void JournalChangesTest::otherMembersKeepTheirContract() {
    auto client = signedUp("contract@example.org");
    QVERIFY(client);
    const qint64 id = client->post("/transactions/", transactionBody("Marché", 2500.0, firstDate))
                          .object()["id"]
                          .toInteger();
    QCOMPARE(
        client->put(QString("/transactions/%1").arg(id), transactionBody("Marché", 3000.0, firstDate)).status,
        200);
    const QJsonArray journal = client->get("/history/").array();
    QCOMPARE(journal.size(), 2);
    const QJsonObject updated = journal[0].toObject();
    // QJsonObject returns its keys sorted, so these lists are alphabetical and say nothing about
    // the order in the reply's text.
    QCOMPARE(QStringList(updated.keys()),
             (QStringList{"action_type", "changes", "created_at", "description", "id", "timestamp"}));
    QCOMPARE(QStringList(journal[1].toObject().keys()),
             (QStringList{"action_type", "created_at", "description", "id", "timestamp"}));
    // The description shows the new amount, 3000 rather than 2500, with a narrow no-break space
    // (U+202F) between the thousands.
    QCOMPARE(updated.value("description").toString(),
             QStringLiteral(u"Transaction « Marché » modifiée : 3\u202F000 Ar"));
    QVERIFY(updated.value("timestamp").toString().endsWith('Z'));
    QCOMPARE(updated.value("created_at"), updated.value("timestamp"));
}

// Each entry's "before" is what the previous update left: the value an update compares with is read
// in the same database transaction as the change, and no other update slips in between.
void JournalChangesTest::concurrentUpdatesChainTheirValues() {
    auto client = signedUp("race@example.org");
    QVERIFY(client);
    const qint64 id =
        client->post("/transactions/", transactionBody("Eau", 0.0, firstDate)).object()["id"].toInteger();
    const QString path = QString("/transactions/%1").arg(id);

    constexpr int updates = 24;
    // start() hands back a pending reply, so the updates are all issued before the first finish()
    // waits. The amounts 1 to 24 differ from one another and from the initial 0, so each update
    // changes the value whatever the order of arrival and yields one entry.
    QList<QNetworkReply*> pending;
    for (int i = 1; i <= updates; ++i) {
        const QJsonObject body = transactionBody("Eau", double(i), firstDate);
        pending.append(client->start("PUT", path, QJsonDocument(body).toJson(), "application/json"));
    }
    for (QNetworkReply* reply : pending)
        QCOMPARE(ApiClient::finish(reply).status, 200);

    const QJsonArray journal = client->get("/history/").array();
    QCOMPARE(journal.size(), updates + 1);
    // The server may take the updates in any order, so the test follows the chain and not the
    // amounts sent: with 2 applied first, then 1, then 3, the entries must read 0 to 2, 2 to 1, 1
    // to 3. Two updates that both started from 0 would break it. Of the 25 entries, index 24 is
    // the creation, so the walk starts at 23.
    double previous = 0.0;
    // Oldest update first: the journal lists the newest first and ends with the creation.
    for (qsizetype i = journal.size() - 2; i >= 0; --i) {
        const QJsonObject amount = journal[i].toObject().value("changes").toArray().first().toObject();
        QCOMPARE(amount.value("field").toString(), QString("amount"));
        QCOMPARE(amount.value("before").toDouble(), previous);
        previous = amount.value("after").toDouble();
    }
    // The end of the chain must also be the stored amount.
    QCOMPARE(client->get(path).object().value("amount").toDouble(), previous);
}

QTEST_GUILESS_MAIN(JournalChangesTest)
#include "tst_journal_changes.moc"
