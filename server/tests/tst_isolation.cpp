/*
 * Checks over HTTP that one signed-up user can neither read, change, delete nor count what another
 * user owns. initTestCase creates one transaction and one budget for the owner and keeps their
 * paths; the data-driven test then sends GET, PUT and DELETE to them as the intruder and compares
 * the owner's record and journal before and after. The last test looks at the intruder's own lists
 * and totals. The tests share one server and the same two accounts, so what one of them writes
 * stays for the next.
 */
#include "fixture.h"

#include <QtTest>

// Every record belongs to one user: another user's id answers 404 whatever the method, and
// nothing of the owner's changes.
class IsolationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs the slots in this order. otherUsersRecordIsNotFound expects the intruder's journal
    // to be empty, so it has to come before listsHoldOnlyOwnRecords, which writes a transaction as
    // the intruder.
    void initTestCase();
    void otherUsersRecordIsNotFound_data();
    void otherUsersRecordIsNotFound();
    void listsHoldOnlyOwnRecords();

private:
    // Declared first, so it outlives the two clients: members are destroyed in reverse order.
    Fixture m_fixture;
    std::unique_ptr<ApiClient> m_owner;
    std::unique_ptr<ApiClient> m_intruder;
    QString m_transaction;
    QString m_budget;
};

void IsolationTest::initTestCase() {
    // A skip or a failure here keeps the other test functions from running, so they can count on
    // both records being there.
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString failure = m_fixture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_owner = m_fixture.client();
    m_intruder = m_fixture.client();
    QVERIFY(m_owner->signUp("owner@example.org"));
    QVERIFY(m_intruder->signUp("intruder@example.org"));
    const QString today = clientDate(QDateTime::currentDateTime());
    const Reply transaction = m_owner->post("/transactions/", transactionBody("Courses", 4200.0, today));
    const Reply budget = m_owner->post("/budgets/", budgetBody("Courses", 9000.0, "Mois"));
    QCOMPARE(transaction.status, 201);
    QCOMPARE(budget.status, 201);
    m_transaction = QString("/transactions/%1").arg(transaction.object().value("id").toInteger());
    m_budget = QString("/budgets/%1").arg(budget.object().value("id").toInteger());
}

void IsolationTest::otherUsersRecordIsNotFound_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<bool>("onBudget");

    for (const bool onBudget : {false, true}) {
        for (const QByteArray verb : {"GET", "PUT", "DELETE"})
            QTest::addRow("%s %s", verb.constData(), onBudget ? "budget" : "transaction") << verb << onBudget;
    }
}

void IsolationTest::otherUsersRecordIsNotFound() {
    QFETCH(QByteArray, verb);
    QFETCH(bool, onBudget);

    const QString path = onBudget ? m_budget : m_transaction;
    const QJsonObject replacement =
        onBudget ? budgetBody("Pris", 1.0, "Jours") : transactionBody("Pris", 1.0, "2020-01-01T00:00:00.000");
    // GET and DELETE travel without body or content type. PUT carries values that differ from the
    // owner's, so a write that got through would show in the comparison at the end.
    const QByteArray body = verb == "PUT" ? QJsonDocument(replacement).toJson() : QByteArray();
    const Reply before = m_owner->get(path);
    const qsizetype journalBefore = m_owner->get("/history/").array().size();

    const Reply reply =
        m_intruder->send(verb, path, body, body.isEmpty() ? QByteArray() : "application/json");
    QCOMPARE(reply.status, 404);
    QVERIFY(reply.hasDetail());
    // The same answer as for an id that exists nowhere, a malformed id or an unknown path, so
    // ids of others cannot be probed.
    const QString collection = onBudget ? "/budgets/" : "/transactions/";
    for (const QString& elsewhere :
         {collection + "999999", collection + "x1", collection + "-1", QString("/x/1")}) {
        const Reply other =
            m_intruder->send(verb, elsewhere, body, body.isEmpty() ? QByteArray() : "application/json");
        QCOMPARE(other.status, 404);
        QCOMPARE(other.body, reply.body);
    }

    const Reply after = m_owner->get(path);
    QCOMPARE(after.status, 200);
    QCOMPARE(after.object(), before.object());
    QCOMPARE(m_owner->get("/history/").array().size(), journalBefore);
    QCOMPARE(m_intruder->get("/history/").array().size(), 0);
}

void IsolationTest::listsHoldOnlyOwnRecords() {
    QCOMPARE(m_intruder->get("/transactions/").array().size(), 0);
    QCOMPARE(m_intruder->get("/budgets/").array().size(), 0);
    const QJsonObject summary = m_intruder->get("/analytics/summary").object();
    QCOMPARE(summary.value("expenses").toDouble(), 0.0);
    QCOMPARE(summary.value("total_planned").toDouble(), 0.0);
    QCOMPARE(summary.value("budget_vs_actual").toObject().size(), 0);
    // The intruder's own spending under the same name does not reach the owner's budget.
    const QString today = clientDate(QDateTime::currentDateTime());
    // Had the two users shared one sum, the owner's budget would read 4277 instead of 4200.
    QCOMPARE(m_intruder->post("/transactions/", transactionBody("Courses", 77.0, today)).status, 201);
    QCOMPARE(m_owner->get(m_budget).object().value("used").toDouble(), 4200.0);
}

QTEST_GUILESS_MAIN(IsolationTest)
#include "tst_isolation.moc"
