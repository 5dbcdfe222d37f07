#include "migrations.h"

#include "sql_dialect.h"

#include <QStringList>

namespace {

// Each entry is one schema version; new versions are appended, released ones never change.
// %ID% is the dialect's auto-increment primary key, %MONTH_OF_DAY% the start of the UTC month of a
// day checkpoint.
const QList<QStringList>& steps() {
    static const QList<QStringList> all = {
        {
            "CREATE TABLE users (id %ID%, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, "
            "first_name TEXT NOT NULL, last_name TEXT NOT NULL, currency TEXT NOT NULL, "
            "subscription_type TEXT NOT NULL DEFAULT 'free', created_ms BIGINT NOT NULL)",
            "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, "
            "user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, expires_ms BIGINT NOT NULL)",
            "CREATE INDEX tokens_expiry ON tokens (expires_ms)",
            "CREATE TABLE login_failures (email TEXT NOT NULL, failed_ms BIGINT NOT NULL)",
            "CREATE INDEX login_failures_email ON login_failures (email, failed_ms)",
            "CREATE TABLE transactions (id %ID%, "
            "user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, designation TEXT NOT NULL, "
            "observation TEXT NOT NULL, date_text TEXT NOT NULL, occurred_ms BIGINT NOT NULL, "
            "amount DOUBLE PRECISION NOT NULL, transaction_type TEXT NOT NULL, is_imprevu INTEGER NOT NULL)",
            "CREATE INDEX transactions_user_date ON transactions (user_id, occurred_ms, id)",
            "CREATE TABLE budgets (id %ID%, user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            "name TEXT NOT NULL, limit_amount DOUBLE PRECISION NOT NULL, unit TEXT NOT NULL, "
            "unit_price DOUBLE PRECISION NOT NULL, quantity DOUBLE PRECISION NOT NULL, period TEXT NOT NULL)",
            "CREATE INDEX budgets_user ON budgets (user_id, id)",
            "CREATE TABLE history (id %ID%, user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            "action_type TEXT NOT NULL, description TEXT NOT NULL, created_ms BIGINT NOT NULL)",
            "CREATE INDEX history_user ON history (user_id, id)",
        },
        {
            // Failures are counted per client address as well as per e-mail, and expire.
            "DROP TABLE login_failures",
            "CREATE TABLE login_failures (email TEXT NOT NULL, address TEXT NOT NULL, failed_ms BIGINT NOT "
            "NULL)",
            "CREATE INDEX login_failures_address ON login_failures (address, failed_ms)",
            "CREATE INDEX login_failures_expiry ON login_failures (failed_ms)",
            // Budget usage sums each budget's expenses by name within a time window.
            "CREATE INDEX transactions_budget_usage ON transactions (user_id, designation, occurred_ms)",
        },
        {
            // What an update changed, or what a deletion removed, as JSON; NULL on other entries.
            "ALTER TABLE history ADD COLUMN changes TEXT",
        },
        {
            // Checkpoints of each user's ledger: totals per UTC day (span 0) and per block of 32 days
            // from the epoch (span 1), by category, kind and unforeseen mark; see ledger_totals.h.
            "CREATE TABLE ledger_totals (user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            "span INTEGER NOT NULL, start_ms BIGINT NOT NULL, designation TEXT NOT NULL, "
            "transaction_type TEXT NOT NULL, is_imprevu INTEGER NOT NULL, records BIGINT NOT NULL, "
            "amount DOUBLE PRECISION NOT NULL, "
            "PRIMARY KEY (user_id, span, start_ms, designation, transaction_type, is_imprevu))",
            "INSERT INTO ledger_totals SELECT user_id, 0, "
            "occurred_ms - ((occurred_ms % 86400000) + 86400000) % 86400000, designation, transaction_type, "
            "is_imprevu, COUNT(*), SUM(amount) FROM transactions GROUP BY user_id, "
            "occurred_ms - ((occurred_ms % 86400000) + 86400000) % 86400000, designation, transaction_type, "
            "is_imprevu",
            "INSERT INTO ledger_totals SELECT user_id, 1, "
            "occurred_ms - ((occurred_ms % 2764800000) + 2764800000) % 2764800000, designation, "
            "transaction_type, is_imprevu, COUNT(*), SUM(amount) FROM transactions GROUP BY user_id, "
            "occurred_ms - ((occurred_ms % 2764800000) + 2764800000) % 2764800000, designation, "
            "transaction_type, is_imprevu",
            // The bell counts the entries since a moment.
            "CREATE INDEX history_user_time ON history (user_id, created_ms)",
        },
        {
            // Every update increments a record's version; If-Match compares it.
            "ALTER TABLE transactions ADD COLUMN version BIGINT NOT NULL DEFAULT 1",
            "ALTER TABLE budgets ADD COLUMN version BIGINT NOT NULL DEFAULT 1",
            // A create's Idempotency-Key, per user or per registering e-mail. Status, body and headers
            // are NULL while the write runs, then hold its answer.
            "CREATE TABLE idempotency_keys (scope TEXT NOT NULL, idem_key TEXT NOT NULL, "
            "fingerprint TEXT NOT NULL, status INTEGER, body TEXT, headers TEXT, created_ms BIGINT NOT NULL, "
            "PRIMARY KEY (scope, idem_key))",
            "CREATE INDEX idempotency_keys_expiry ON idempotency_keys (created_ms)",
        },
        {
            // Checkpoints per UTC hour (span 2) and per UTC calendar month (span 3), which replace the
            // blocks of 32 days (span 1): a month of any zone then reads its UTC month and the hours
            // between their edges, instead of the rows of a partial day and the days of the month.
            "INSERT INTO ledger_totals SELECT user_id, 2, "
            "occurred_ms - ((occurred_ms % 3600000) + 3600000) % 3600000, designation, transaction_type, "
            "is_imprevu, COUNT(*), SUM(amount) FROM transactions GROUP BY user_id, "
            "occurred_ms - ((occurred_ms % 3600000) + 3600000) % 3600000, designation, transaction_type, "
            "is_imprevu",
            "INSERT INTO ledger_totals SELECT user_id, 3, %MONTH_OF_DAY%, designation, transaction_type, "
            "is_imprevu, SUM(records), SUM(amount) FROM ledger_totals WHERE span = 0 GROUP BY user_id, "
            "%MONTH_OF_DAY%, designation, transaction_type, is_imprevu",
            "DELETE FROM ledger_totals WHERE span = 1",
        },
        {
            // Deleted transactions and budgets, kept for a while so they can be restored: the record
            // as JSON, under the id it had (ids are never handed out again).
            "CREATE TABLE trash (id %ID%, user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            "kind TEXT NOT NULL, record_id BIGINT NOT NULL, record TEXT NOT NULL, deleted_ms BIGINT NOT "
            "NULL)",
            "CREATE UNIQUE INDEX trash_record ON trash (user_id, kind, record_id)",
            "CREATE INDEX trash_user ON trash (user_id, id)",
            "CREATE INDEX trash_expiry ON trash (deleted_ms)",
        },
        {
            // Imports of bank statements: each batch of rows joins an import, which can be undone as a
            // whole. A row keeps the bank's identity of it (import_id) so a second import of the same
            // statement finds it, and the import that created it (import_batch); a journal entry about
            // an import names it. Only imported rows are indexed.
            "CREATE TABLE imports (id %ID%, user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE, "
            "source TEXT NOT NULL, created_ms BIGINT NOT NULL, row_count BIGINT NOT NULL, undone_ms BIGINT)",
            "ALTER TABLE transactions ADD COLUMN import_id TEXT",
            "ALTER TABLE transactions ADD COLUMN import_batch BIGINT REFERENCES imports(id)",
            "CREATE INDEX transactions_import_id ON transactions (user_id, import_id) "
            "WHERE import_id IS NOT NULL",
            "CREATE INDEX transactions_import_batch ON transactions (user_id, import_batch) "
            "WHERE import_batch IS NOT NULL",
            "ALTER TABLE history ADD COLUMN import_batch BIGINT REFERENCES imports(id)",
            "CREATE INDEX history_import ON history (import_batch) WHERE import_batch IS NOT NULL",
        },
    };
    return all;
}

QString forDialect(QString statement, Dialect dialect) {
    return statement.replace(QLatin1String("%ID%"), autoIncrementKey(dialect))
        .replace(QLatin1String("%MONTH_OF_DAY%"), utcMonthStart(dialect, QStringLiteral("start_ms")));
}

} // namespace

int schemaVersion(Sql& sql) {
    return sql.value("SELECT COALESCE(MAX(version), 0) FROM schema_version").toInt();
}

void migrate(Sql& sql) {
    WriteTransaction transaction(sql);
    if (sql.dialect() == Dialect::Postgres)
        sql.execRaw("SELECT pg_advisory_xact_lock(7391001)");
    sql.execRaw("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    for (int version = schemaVersion(sql); version < steps().size(); ++version) {
        for (const QString& statement : steps()[version])
            sql.execRaw(forDialect(statement, sql.dialect()));
        sql.exec("INSERT INTO schema_version (version) VALUES (?)", {version + 1});
    }
    transaction.commit();
}
