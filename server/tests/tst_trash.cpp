/*
 * Exercises the trash over HTTP on one server shared by all tests, with a new user signed up for
 * each test or row so that counts start from nothing. The usual path is to create a record, delete
 * it through its own collection, look at it under /trash/, then restore or erase it there and
 * compare the reads with those from before. The restore test does this with snapshots of all the
 * figures a user can read. After each row the exchanges are also held against the OpenAPI
 * document.
 */
#include "fixture.h"

#include <QtTest>

// A deleted transaction or budget goes to its owner's trash: gone from every read, it can be restored
// under its id with every figure as it was, or erased for good.
class TrashTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void restoreBringsBackEveryFigure_data();
    void restoreBringsBackEveryFigure();
    void restoringABudgetWhoseNameIsTakenIsAConflict();
    void eraseRemovesForGood();
    void anotherUsersTrashIsOutOfReach();
    void pathsNameAKindAndAnId_data();
    void pathsNameAKindAndAnId();
    void pagesGoFromTheNewestDeletion();

private:
    // Signs a new user up with a budget and three transactions of this month.
    std::unique_ptr<ApiClient> userWithLedger(const QString& email);

    Fixture m_fixture;
};

namespace {

// An answer without "items" reads as an empty array, so the warning is what tells a failed read
// from a trash with nothing in it.
QJsonArray trashItems(ApiClient& client) {
    const Reply reply = client.get("/trash/");
    if (reply.status != 200)
        qWarning() << "/trash/ answered" << reply.status << reply.body;
    return reply.object().value("items").toArray();
}

// A restore is a POST without a body.
Reply restore(ApiClient& client, const QString& kind, qint64 id) {
    return client.send("POST", QString("/trash/%1/%2/restore").arg(kind).arg(id), {}, {});
}

// Today always lies within the current month, so a monthly budget counts these expenses; the hour
// sets their order within the day.
QString today(int hour) {
    return clientDate(QDateTime(QDate::currentDate(), QTime(hour, 0)));
}

} // namespace

void TrashTest::initTestCase() {
    // Skipping here skips the whole class, cleanup() included, which needs a running server.
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TrashTest::cleanup() {
    const QStringList violations = m_fixture.server().contractViolations();
    QVERIFY2(violations.isEmpty(), qPrintable("against the OpenAPI document:\n" + violations.join('\n')));
}

// Returns null when the sign-up fails, so callers check the pointer first. The ledger holds an
// income of 500000 at 08:00 and expenses of 45000 at 09:00 and 12000 at 10:00. Only the 45000
// shares the name of the budget, so its "used" is 45000. The restore test relies on these amounts
// and on their order.
std::unique_ptr<ApiClient> TrashTest::userWithLedger(const QString& email) {
    auto client = m_fixture.client();
    if (!client->signUp(email))
        return nullptr;
    client->post("/budgets/", budgetBody("Courses", 100000.0, "Mois"));
    client->post("/transactions/", transactionBody("Salaire", 500000.0, today(8), "entree"));
    client->post("/transactions/", transactionBody("Courses", 45000.0, today(9)));
    client->post("/transactions/", transactionBody("Pharmacie", 12000.0, today(10)));
    return client;
}

void TrashTest::restoreBringsBackEveryFigure_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("nameMember");
    // Courses is both a budget and an expense that budget counts.
    QTest::newRow("transaction") << "transaction"
                                 << "/transactions/"
                                 << "designation";
    QTest::newRow("budget") << "budget"
                            << "/budgets/"
                            << "name";
}

void TrashTest::restoreBringsBackEveryFigure() {
    QFETCH(QString, kind);
    QFETCH(QString, collection);
    QFETCH(QString, nameMember);
    const auto client = userWithLedger(QString("figures-%1@example.org").arg(kind));
    QVERIFY(client);
    QJsonObject record;
    // The ids are the server's to choose, so the record is found by its name, which sits in a
    // different member for each kind.
    for (const QJsonValue& item : client->get(collection).array()) {
        if (item[nameMember] == "Courses")
            record = item.toObject();
    }
    const qint64 id = record["id"].toInteger();
    const QString path = collection + QString::number(id);
    // Taken before the deletion and compared again after each restore, so a figure that is only
    // nearly brought back fails the test.
    const QJsonObject before = everyFigure(*client);

    QCOMPARE(client->remove(path).status, 204);
    QCOMPARE(client->get(path).status, 404);
    const QJsonObject deleted = everyFigure(*client);
    // The expense counts in every read, its budget's "used" included; the budget in its list.
    const QStringList involved = kind == "transaction" ? before.keys() : QStringList{"/budgets/"};
    for (const QString& read : involved)
        QVERIFY2(deleted[read] != before[read], qPrintable(read + " still counts the deleted record"));
    if (kind == "transaction") {
        // The budget itself is still there, but the only expense it counted is gone.
        QCOMPARE(client->get("/budgets/").array().at(0)["used"].toDouble(), 0.0);
        // In date order the last entry is Pharmacie at 10:00. Its running balance no longer
        // contains the 45000 deleted before it, which leaves 488000.
        QCOMPARE(
            client->get("/transactions/?order=date").object()["items"].toArray().last()["balance"].toDouble(),
            500000.0 - 12000.0);
    }

    const QJsonArray trash = trashItems(*client);
    QCOMPARE(trash.size(), 1);
    QCOMPARE(trash[0]["kind"].toString(), kind);
    QCOMPARE(trash[0]["id"].toInteger(), id);
    // As its GET gave it, less a budget's "used", which depends on the day it is read.
    record.remove("used");
    QCOMPARE(trash[0]["record"].toObject(), record);
    const QDateTime deletedAt = QDateTime::fromString(trash[0]["deleted_at"].toString(), Qt::ISODateWithMs);
    QVERIFY(qAbs(deletedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);

    const Reply restored = restore(*client, kind, id);
    QCOMPARE(restored.status, 200);
    // The record was created at version 1 and restoring it counts as a change, so a tag held from
    // before the deletion no longer matches.
    QCOMPARE(restored.header("ETag"), QByteArray("\"2\""));
    QCOMPARE(restored.body, client->get(path).body);
    QCOMPARE(everyFigure(*client), before);
    QVERIFY(trashItems(*client).isEmpty());

    // The journal reads the restore like the deletion, the other way round.
    const QJsonArray journal = client->get("/history/").array();
    // The journal lists the newest entry first: the restore, then the deletion it undoes.
    const QJsonObject restoreEntry = journal[0].toObject();
    const QJsonObject deleteEntry = journal[1].toObject();
    QCOMPARE(restoreEntry["action_type"].toString(), "RESTORE_" + kind.toUpper());
    QCOMPARE(deleteEntry["action_type"].toString(), "DELETE_" + kind.toUpper());
    // Only the stem of the verb is exchanged, so its ending and the rest of the sentence have to
    // be the same in both entries.
    QString expected = deleteEntry["description"].toString();
    expected.replace("supprim", "restaur");
    QCOMPARE(restoreEntry["description"].toString(), expected);
    QCOMPARE(restoreEntry["changes"].toArray().size(), deleteEntry["changes"].toArray().size());
    // The sizes were found equal just above, so the index is valid in both lists. What the
    // deletion recorded as "before" is the restore's "after", and the restore starts from null in
    // every field.
    for (qsizetype i = 0; i < restoreEntry["changes"].toArray().size(); ++i) {
        const QJsonValue restoredChange = restoreEntry["changes"][i];
        const QJsonValue deletedChange = deleteEntry["changes"][i];
        QCOMPARE(restoredChange["field"], deletedChange["field"]);
        QCOMPARE(restoredChange["after"], deletedChange["before"]);
        QVERIFY(restoredChange["before"].isNull());
    }

    // A restored record deletes and restores again, one version on each time.
    QCOMPARE(client->send("DELETE", path, {}, {}, {{"If-Match", "\"2\""}}).status, 204);
    QCOMPARE(restore(*client, kind, id).header("ETag"), QByteArray("\"3\""));
    QCOMPARE(everyFigure(*client), before);
}

void TrashTest::restoringABudgetWhoseNameIsTakenIsAConflict() {
    auto client = m_fixture.client();
    QVERIFY(client->signUp("conflict@example.org"));
    const qint64 id =
        client->post("/budgets/", budgetBody("Carburant", 60000.0, "Mois")).object()["id"].toInteger();
    QCOMPARE(client->remove(QString("/budgets/%1").arg(id)).status, 204);
    // Differs from the deleted budget in limit and period, so the conflict can only come from the
    // name.
    const qint64 other =
        client->post("/budgets/", budgetBody("Carburant", 80000.0, "Semaine")).object()["id"].toInteger();

    const Reply refused = restore(*client, "budget", id);
    QCOMPARE(refused.status, 409);
    QVERIFY(refused.object()["detail"].toString().contains("Carburant"));
    // The refusal changed nothing: one budget is live and the other still waits in the trash.
    QCOMPARE(client->get("/budgets/").array().size(), 1);
    QCOMPARE(trashItems(*client).size(), 1);

    // Once the name is free again, the budget comes back.
    QCOMPARE(client->remove(QString("/budgets/%1").arg(other)).status, 204);
    // The trash now holds two budgets called Carburant; the id picks the first, and its limit of
    // 60000 rather than 80000 proves it.
    QCOMPARE(restore(*client, "budget", id).status, 200);
    QCOMPARE(client->get(QString("/budgets/%1").arg(id)).object()["limit"].toDouble(), 60000.0);
}

void TrashTest::eraseRemovesForGood() {
    auto client = m_fixture.client();
    QVERIFY(client->signUp("erase@example.org"));
    const qint64 id =
        client->post("/transactions/", transactionBody("Taxi", 8000.0, today(7))).object()["id"].toInteger();
    QCOMPARE(client->remove(QString("/transactions/%1").arg(id)).status, 204);

    // Erasing goes through the trash path and works once: the second attempt, the restore and the
    // plain read below all find nothing.
    QCOMPARE(client->remove(QString("/trash/transaction/%1").arg(id)).status, 204);
    QVERIFY(trashItems(*client).isEmpty());
    QCOMPARE(client->remove(QString("/trash/transaction/%1").arg(id)).status, 404);
    QCOMPARE(restore(*client, "transaction", id).status, 404);
    QCOMPARE(client->get(QString("/transactions/%1").arg(id)).status, 404);
    // Its id is not handed out again.
    const qint64 next =
        client->post("/transactions/", transactionBody("Taxi", 8000.0, today(7))).object()["id"].toInteger();
    // The erased record had the newest id, the very case in which numbering by highest existing id
    // plus one would use it again.
    QVERIFY(next > id);
}

void TrashTest::anotherUsersTrashIsOutOfReach() {
    const auto owner = userWithLedger("owner@example.org");
    QVERIFY(owner);
    auto stranger = m_fixture.client();
    QVERIFY(stranger->signUp("stranger@example.org"));
    const qint64 id = owner->get("/transactions/").array().at(0)["id"].toInteger();
    QCOMPARE(owner->remove(QString("/transactions/%1").arg(id)).status, 204);

    QVERIFY(trashItems(*stranger).isEmpty());
    // The stranger gets 404, the same answer as for an id that does not exist, and so learns
    // nothing about the owner's records.
    QCOMPARE(restore(*stranger, "transaction", id).status, 404);
    QCOMPARE(stranger->remove(QString("/trash/transaction/%1").arg(id)).status, 404);
    QVERIFY(stranger->get("/transactions/").array().isEmpty());
    // The stranger's attempts to restore and to erase left the record where it was, and the owner
    // can still bring it back.
    QCOMPARE(trashItems(*owner).size(), 1);
    QCOMPARE(restore(*owner, "transaction", id).status, 200);
}

void TrashTest::pathsNameAKindAndAnId_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    // Whether the document admits the path; the validating proxy refuses the others before the server.
    QTest::addColumn<bool>("documented");
    // ID stands for the id of a transaction in the trash.
    QTest::newRow("restore") << QByteArray("POST") << "/trash/transaction/ID/restore" << 200 << true;
    // The path is well formed, but this user has no budget in the trash; the id belongs to a
    // transaction, and the kind has to agree with it.
    QTest::newRow("another kind, same id") << QByteArray("POST") << "/trash/budget/ID/restore" << 404 << true;
    QTest::newRow("kind in the plural")
        << QByteArray("POST") << "/trash/transactions/ID/restore" << 404 << false;
    // Kinds are matched with their case.
    QTest::newRow("kind in capitals") << QByteArray("DELETE") << "/trash/Transaction/ID" << 404 << false;
    // Decoded, %20 is a blank. Pasted into a statement as text, this kind would make its condition
    // true for other rows; it has to be treated as an unknown kind and leave the record in place.
    QTest::newRow("kind with SQL") << QByteArray("DELETE") << "/trash/transaction'%20OR%20'1'='1/ID" << 404
                                   << false;
    QTest::newRow("id with SQL") << QByteArray("DELETE") << "/trash/transaction/ID%20OR%201=1" << 404
                                 << false;
    QTest::newRow("id zero") << QByteArray("POST") << "/trash/transaction/0/restore" << 404 << false;
    // Becomes the negative of a real id, for example -17, and must not be read as 17.
    QTest::newRow("negative id") << QByteArray("POST") << "/trash/transaction/-ID/restore" << 404 << false;
    QTest::newRow("id not a number") << QByteArray("DELETE") << "/trash/transaction/abc" << 404 << false;
    QTest::newRow("no id") << QByteArray("DELETE") << "/trash/transaction/" << 404 << false;
    // The path exists for DELETE, so a GET is answered 405, not 404; trashed records are read
    // through the list alone.
    QTest::newRow("read one") << QByteArray("GET") << "/trash/transaction/ID" << 405 << false;
}

void TrashTest::pathsNameAKindAndAnId() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, documented);
    // Without the proxy these rows do run, and the server has to refuse the paths by itself.
    if (!documented && m_fixture.server().behindContractProxy())
        QSKIP("the validating proxy refuses this path itself");
    auto client = m_fixture.client();
    QVERIFY(client->signUp(QString("path-%1@example.org").arg(QTest::currentDataTag()).replace(' ', '-')));
    const qint64 id =
        client->post("/transactions/", transactionBody("Taxi", 8000.0, today(7))).object()["id"].toInteger();
    QCOMPARE(client->remove(QString("/transactions/%1").arg(id)).status, 204);

    // The replacement respects case, so only the capital ID placeholder is filled in; paths
    // without one, such as those with 0 or abc, go out unchanged.
    const Reply reply = client->send(verb, path.replace("ID", QString::number(id)), {}, {});
    QCOMPARE(reply.status, status);
    // Every refusal, whether 404 or 405, has to explain itself with a detail.
    QVERIFY(status == 200 || reply.hasDetail());
    // Whatever the path, only the one record named left the trash.
    QCOMPARE(trashItems(*client).size(), status == 200 ? 0 : 1);
}

void TrashTest::pagesGoFromTheNewestDeletion() {
    auto client = m_fixture.client();
    QVERIFY(client->signUp("pages@example.org"));
    // Deleted in the order opposite to their dates, so the trash's order is not the ledger's.
    QList<qint64> newestDeletionFirst;
    // Poste 0 is dated 09:00 and deleted first, Poste 4 is dated 05:00 and deleted last.
    // Prepending each id puts Poste 4 at the head, whereas sorting by date, newest first, would
    // put Poste 0 there.
    for (int i = 0; i < 5; ++i) {
        const qint64 id =
            client
                ->post("/transactions/", transactionBody(QString("Poste %1").arg(i), 10.0 + i, today(9 - i)))
                .object()["id"]
                .toInteger();
        QCOMPARE(client->remove(QString("/transactions/%1").arg(id)).status, 204);
        newestDeletionFirst.prepend(id);
    }

    QList<qint64> read;
    QString cursor;
    // Five records at two a page take three requests; the limit of ten ends the loop should the
    // cursor never run out.
    for (int page = 0; page < 10; ++page) {
        // The first request has no cursor; each later one hands back the "next" of the page before
        // it, unchanged.
        const Reply reply =
            client->get("/trash/?limit=2" + (cursor.isEmpty() ? QString() : "&before=" + cursor));
        QCOMPARE(reply.status, 200);
        for (const QJsonValue& item : reply.object()["items"].toArray())
            read.append(item["id"].toInteger());
        // Only an explicit null ends the reading. A missing "next" would give an empty cursor and
        // start again at the first page, and the repeated ids would fail the comparison below.
        if (reply.object()["next"].isNull())
            break;
        cursor = reply.object()["next"].toString();
    }
    // Comparing the whole lists covers the order as well as records skipped or repeated where one
    // page meets the next.
    QCOMPARE(read, newestDeletionFirst);
    // A plain return rather than QSKIP, so the paging checks that have already passed still count
    // as a pass.
    if (m_fixture.server().behindContractProxy())
        return;
    QCOMPARE(client->get("/trash/?limit=0").status, 422);
    QCOMPARE(client->get("/trash/?before=nonsense").status, 422);
}

QTEST_GUILESS_MAIN(TrashTest)
#include "tst_trash.moc"
