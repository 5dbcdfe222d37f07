#include "api/ledger_window.h"
#include "query_plan.h"
#include "store/database.h"
#include "store/import_check.h"
#include "store/journal.h"
#include "store/ledger_totals.h"
#include "store/migrations.h"
#include "test_database.h"

#include <QtTest>

// A window, a running balance, the totals of a period, a journal page and the check of a statement for
// rows already there cost what they read, not the size of the ledger: each statement must reach its table
// through an index, in the order the index keeps, never by reading the whole table or sorting it. And a
// ledger written before a level of checkpoints existed gets that level from the migration.
class LedgerPlanTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statementsUseTheirIndex_data();
    void statementsUseTheirIndex();
    void migrationBuildsTheHourAndMonthCheckpoints();
    void cleanupTestCase();

private:
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Sql> m_sql;
};

void LedgerPlanTest::initTestCase() {
    if (const QString reason = TestDatabase::unavailableReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    m_database = std::make_unique<TestDatabase>();
    QVERIFY2(m_database->error().isEmpty(), qPrintable(m_database->error()));
    QString error;
    m_sql = openMigrated(*m_database, error);
    QVERIFY2(m_sql, qPrintable(error));

    // Enough rows, spread over users, days and categories, for the planners to prefer an index at all;
    // the checkpoints are written by the same hook as the routes'.
    WriteTransaction transaction(*m_sql);
    for (int user = 1; user <= 20; ++user) {
        insertPlanUser(*m_sql, user);
        for (int import = 0; import < 20; ++import)
            m_sql->exec("INSERT INTO imports (user_id, source, created_ms, row_count) VALUES (?, "
                        "'releve.ofx', ?, 15)",
                        {user, qint64(import) * 15000});
        for (int t = 0; t < 300; ++t) {
            const LedgerEntry entry{qint64(t) * 7 * 3600000, QString("Poste %1").arg(t % 12),
                                    t % 5 == 0 ? "entree" : "sortie", t % 7 == 0, 1.0 + t};
            // Every fifteenth row was imported, and its journal entry is its import's.
            const bool imported = t % 15 == 0;
            const QVariant import =
                imported ? QVariant((user - 1) * 20 + t / 15 + 1) : QVariant(QMetaType(QMetaType::Int));
            const QVariant importId = imported ? QVariant(QString("ofx:%1:%2").arg(user).arg(t))
                                               : QVariant(QMetaType(QMetaType::QString));
            m_sql->exec(
                "INSERT INTO transactions (user_id, designation, observation, date_text, occurred_ms, "
                "amount, transaction_type, is_imprevu, import_id, import_batch) "
                "VALUES (?, ?, '', '', ?, ?, ?, ?, ?, ?)",
                {user, entry.designation, entry.occurredMs, entry.amount, entry.type, int(entry.imprevu),
                 importId, import});
            ledgerChanged(*m_sql, user, std::nullopt, entry);
            m_sql->exec("INSERT INTO history (user_id, action_type, description, created_ms, import_batch) "
                        "VALUES (?, 'CREATE_TRANSACTION', '', ?, ?)",
                        {user, qint64(t) * 1000, import});
        }
    }
    transaction.commit();
    m_sql->execRaw("ANALYZE");
}

void LedgerPlanTest::statementsUseTheirIndex_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");

    const QString columns = "id, designation, amount";
    const qint64 any = std::numeric_limits<qint64>::max();
    LedgerFilter category;
    category.category = "Poste 3";
    QTest::newRow("window, oldest first")
        << windowQuery(columns, {}, false) << QVariantList{7, 3600000, 5, any, 51} << "transactions"
        << "transactions_user_date";
    QTest::newRow("window, newest first")
        << windowQuery(columns, {}, true) << QVariantList{7, 900000000, 5, 0, 51} << "transactions"
        << "transactions_user_date";
    QTest::newRow("window of a category") << windowQuery(columns, category, false)
                                          << QVariantList{7, -1, any, any, "Poste 3", 51} << "transactions"
                                          << "transactions_budget_usage";
    QTest::newRow("checkpoints of months")
        << checkpointTotalsQuery({}, 1) << QVariantList{0, 7, 3, 0, qint64(5097600000)} << "ledger_totals"
        << "";
    QTest::newRow("checkpoints of months, by kind")
        << checkpointTotalsQuery({}, 1, LedgerGrouping::ByKind)
        << QVariantList{0, 7, 3, 0, qint64(5097600000)} << "ledger_totals"
        << "";
    QTest::newRow("checkpoints of the hours of a day")
        << checkpointTotalsQuery(category, 1) << QVariantList{0, 7, 2, 86400000, 140400000, "Poste 3"}
        << "ledger_totals"
        << "";
    QTest::newRow("checkpoints of two spans in one statement")
        << checkpointTotalsQuery(category, 2)
        << QVariantList{0, 7, 3, 0, qint64(5097600000), "Poste 3", 1, 7, 2, 86400000, 140400000, "Poste 3"}
        << "ledger_totals"
        << "";
    QTest::newRow("rows of a partial hour")
        << rowTotalsQuery({}, 1) << QVariantList{0, 7, 86400000, 172799999, 86400000, 4, 172799999, any}
        << "transactions"
        << "transactions_user_date";
    QTest::newRow("rows of a partial hour, by kind")
        << rowTotalsQuery({}, 1, LedgerGrouping::ByKind)
        << QVariantList{0, 7, 86400000, 172799999, 86400000, 4, 172799999, any} << "transactions"
        << "transactions_user_date";
    QTest::newRow("journal page") << journalPageQuery() << QVariantList{7, any, 21} << "history"
                                  << "history_user";
    QTest::newRow("journal count") << journalCountQuery() << QVariantList{7, 200000} << "history"
                                   << "history_user_time";
    QTest::newRow("import ids already there")
        << importIdMatchQuery(8) << (QVariantList{7} + QVariantList(8, "ofx:1:A")) << "transactions"
        << "transactions_import_id";
    QVariantList sameDays;
    for (int arm = 0; arm < 8; ++arm)
        sameDays << arm << QString("Poste %1").arg(arm) << qint64(arm) * 86400000
                 << qint64(arm + 1) * 86400000 << 1.0 + arm << "sortie";
    QTest::newRow("rows already there on their day")
        << sameDayMatchQuery(8) << (sameDays << 7) << "transactions"
        << "transactions_budget_usage";
}

void LedgerPlanTest::statementsUseTheirIndex() {
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(QString, table);
    QFETCH(QString, index);
    const QString text = queryPlan(*m_sql, statement, values);
    if (m_sql->dialect() == Dialect::Sqlite) {
        // "SEARCH" reads a range of an index; "SCAN" would read the whole table. Grouping may sort the
        // few rows read; ordering must come from the index, or a window would sort its whole range.
        QVERIFY2(text.contains("SEARCH " + table + " USING"), qPrintable(text));
        QVERIFY2(!text.contains("SCAN " + table), qPrintable(text));
        if (!index.isEmpty())
            QVERIFY2(text.contains("INDEX " + index + " "), qPrintable(text));
        QVERIFY2(!text.contains("TEMP B-TREE FOR ORDER BY"), qPrintable(text));
        return;
    }
    QVERIFY2(!text.contains("Seq Scan"), qPrintable(text));
    if (!index.isEmpty())
        QVERIFY2(text.contains(QRegularExpression("(using|Scan on) " + index + "\\b")), qPrintable(text));
    // Before a limit, only an incremental sort (of records sharing an instant) may stand.
    if (statement.contains("LIMIT"))
        QVERIFY2(!text.contains(
                     QRegularExpression("^\\s*(->\\s*)?Sort\\s+\\(", QRegularExpression::MultilineOption)),
                 qPrintable(text));
}

void LedgerPlanTest::migrationBuildsTheHourAndMonthCheckpoints() {
    // The schema as it was before the hour and month checkpoints: the same ledger, its day
    // checkpoints, and the version that preceded them, without the tables of the versions after it.
    constexpr int hourAndMonthVersion = 6;
    const int latest = schemaVersion(*m_sql);
    m_sql->exec("DELETE FROM ledger_totals WHERE span <> 0");
    m_sql->execRaw("DROP TABLE trash");
    for (const char* statement :
         {"DROP INDEX transactions_import_id", "DROP INDEX transactions_import_batch",
          "DROP INDEX history_import", "ALTER TABLE transactions DROP COLUMN import_id",
          "ALTER TABLE transactions DROP COLUMN import_batch", "ALTER TABLE history DROP COLUMN import_batch",
          "DROP TABLE imports"})
        m_sql->execRaw(statement);
    m_sql->exec("DELETE FROM schema_version WHERE version >= ?", {hourAndMonthVersion});
    migrate(*m_sql);
    QCOMPARE(schemaVersion(*m_sql), latest);

    // Periods whose ends lie inside UTC days, and off the hour, against sums over the rows.
    const qint64 hour = 3600000;
    for (const auto& [from, to] :
         {std::pair{5 * hour + 1800000, 40 * 24 * hour + 7 * hour - 1},
          std::pair{26 * hour, 29 * hour + 2700000}, std::pair{13 * hour + 900000, 900 * hour}}) {
        const QList<CategoryTotal> totals =
            ledgerTotals(*m_sql, 7, LedgerKey{from - 1, anyId}, LedgerKey{to, anyId});
        qint64 count = 0;
        for (const CategoryTotal& total : totals)
            count += total.count;
        const Row expected =
            *m_sql->row("SELECT COUNT(*), COALESCE(SUM(CASE WHEN transaction_type = 'entree' THEN amount "
                        "ELSE -amount END), 0) "
                        "FROM transactions WHERE user_id = 7 AND occurred_ms >= ? AND occurred_ms <= ?",
                        {from, to});
        QCOMPARE(count, expected[0].toLongLong());
        QCOMPARE(netOf(totals), expected[1].toDouble());
    }
}

void LedgerPlanTest::cleanupTestCase() {
    m_sql.reset();
}

QTEST_GUILESS_MAIN(LedgerPlanTest)
#include "tst_ledger_plan.moc"
