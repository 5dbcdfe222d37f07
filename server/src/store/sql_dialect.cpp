/*
 * Picks SQL text by dialect for callers to build into their own statements; nothing here runs a
 * query.
 */
#include "sql_dialect.h"

QString autoIncrementKey(Dialect dialect) {
    return dialect == Dialect::Postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

// `dayStart` is pasted in as SQL text, not bound. Both forms divide to seconds, truncate to the
// month and multiply back: 1768435200000 (15 January 2026) gives 1767225600000 (1 January).
QString utcMonthStart(Dialect dialect, const QString& dayStart) {
    return dialect == Dialect::Postgres
               ? QStringLiteral(
                     "CAST(EXTRACT(EPOCH FROM date_trunc('month', to_timestamp(%1 / 1000) AT TIME ZONE "
                     "'UTC')) AS BIGINT) * 1000")
                     .arg(dayStart)
               : QStringLiteral(
                     "CAST(strftime('%s', %1 / 1000, 'unixepoch', 'start of month') AS INTEGER) * 1000")
                     .arg(dayStart);
}

QString lockedForUpdate(const Sql& sql) {
    return sql.dialect() == Dialect::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}
