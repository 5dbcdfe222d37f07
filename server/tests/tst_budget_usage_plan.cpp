#include "query_plan.h"
#include "store/budget_usage.h"
#include "store/database.h"
#include "test_database.h"

#include <QtTest>

// Budget usage is one grouped query whose cost follows the matching transactions, not the
// product of budgets and transactions: the database must reach transactions through the index
// made for it.
class BudgetUsagePlanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void groupedQueryUsesTheUsageIndex();
    void cleanupTestCase();

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Sql> m_sql;
};

void BudgetUsagePlanTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_database = std::make_unique<TestDatabase>();
    QVERIFY2(m_database->error().isEmpty(), qPrintable(m_database->error()));
    QString error;
    m_sql = openMigrated(*m_database, error);
    QVERIFY2(m_sql, qPrintable(error));

    // Enough rows, spread over users and names, for the planners to prefer an index at all.
    WriteTransaction transaction(*m_sql);
    for (int user = 1; user <= 20; ++user) {
        insertPlanUser(*m_sql, user);
        for (int budget = 0; budget < 25; ++budget)
            m_sql->exec(
                "INSERT INTO budgets (user_id, name, limit_amount, unit, unit_price, quantity, period) "
                "VALUES (?, ?, 100, '', 0, 0, 'Mois')",
                {user, QString("Poste %1").arg(budget)});
        for (int t = 0; t < 250; ++t)
            m_sql->exec(
                "INSERT INTO transactions (user_id, designation, observation, date_text, occurred_ms, "
                "amount, transaction_type, is_imprevu) VALUES (?, ?, '', '', ?, 1, ?, 0)",
                {user, QString("Poste %1").arg(t % 40), qint64(t) * 3600000,
                 t % 5 == 0 ? "entree" : "sortie"});
    }
    transaction.commit();
    m_sql->execRaw("ANALYZE");
}

void BudgetUsagePlanTest::groupedQueryUsesTheUsageIndex() {
    const QString statement = budgetUsageQuery(BudgetSelection::All);
    const QVariantList values = budgetUsageValues(7, QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    if (m_sql->dialect() == Dialect::Sqlite) {
        // SQLite loops over the budgets and looks each one's expenses up by user, name and window.
        const QString text = queryPlan(*m_sql, statement, values);
        QVERIFY2(text.contains("USING INDEX transactions_budget_usage"), qPrintable(text));
        return;
    }
    // PostgreSQL may rather hash the user's expenses once, which is as cheap; it must never read
    // the whole table, and when it loops over budgets the usage index must serve the loop.
    const QString chosen = queryPlan(*m_sql, statement, values);
    QVERIFY2(!chosen.contains("Seq Scan on transactions"), qPrintable(chosen));
    m_sql->execRaw("SET enable_hashjoin = off");
    m_sql->execRaw("SET enable_mergejoin = off");
    const QString looping = queryPlan(*m_sql, statement, values);
    QVERIFY2(looping.contains("Index Scan using transactions_budget_usage on transactions"),
             qPrintable(looping));
}

void BudgetUsagePlanTest::cleanupTestCase() {
    m_sql.reset();
}

QTEST_GUILESS_MAIN(BudgetUsagePlanTest)
#include "tst_budget_usage_plan.moc"
