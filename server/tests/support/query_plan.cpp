/*
 * Lets tests ask the database how it would run a statement, on a migrated schema they fill
 * themselves. openMigrated() gives the connection, insertPlanUser() adds the users that other rows
 * refer to, and queryPlan() returns the plan as text to search.
 */
#include "query_plan.h"

#include "store/database.h"
#include "store/migrations.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

QString queryPlan(Sql& sql, const QString& statement, const QVariantList& values) {
    QSqlQuery query(sql.database());
    if (sql.dialect() == Dialect::Sqlite) {
        query.prepare("EXPLAIN QUERY PLAN " + statement);
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i]);
        query.exec();
    } else {
        // PostgreSQL explains a prepared statement through EXECUTE, with literal values.
        QString numbered = statement;
        QStringList literals;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Each pass replaces the first question mark left, so "a = ? AND b < ?" becomes "a =
            // $1 AND b < $2". The statement must therefore have no question mark other than its
            // placeholders.
            numbered.replace(numbered.indexOf('?'), 1, QString("$%1").arg(i + 1));
            literals.append(values[i].typeId() == QMetaType::QString ? "'" + values[i].toString() + "'"
                                                                     : values[i].toString());
        }
        sql.execRaw("PREPARE explained AS " + numbered);
        query.exec("EXPLAIN EXECUTE explained(" + literals.join(", ") + ")");
    }
    QStringList lines;
    // The plan text is the last column in both: SQLite puts ids before it, PostgreSQL returns it
    // alone.
    while (query.next())
        lines.append(query.value(query.record().count() - 1).toString());
    query.finish();
    // A prepared statement lives as long as its session, so without this the next call on the
    // connection could not reuse the name.
    if (sql.dialect() == Dialect::Postgres)
        sql.execRaw("DEALLOCATE explained");
    return lines.join('\n');
}

std::unique_ptr<Sql> openMigrated(const TestDatabase& database, QString& error) {
    std::unique_ptr<Sql> sql = openDatabase(database.location(), "plan", error);
    if (sql)
        migrate(*sql);
    return sql;
}

void insertPlanUser(Sql& sql, int n) {
    sql.exec("INSERT INTO users (email, password_hash, first_name, last_name, currency, created_ms) "
             "VALUES (?, 'x', 'A', 'B', 'Ar', 0)",
             {QString("user%1@example.org").arg(n)});
}
