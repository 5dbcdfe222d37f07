#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <stdexcept>

enum class Dialect { Sqlite, Postgres };

// A failed statement. The message carries the driver's text, never the bound values.
class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Row = QVariantList;

// Runs parameterised statements on one connection, which it owns: QtSql connections belong to
// the thread that opened them, so each worker thread has its own Sql. Prepared statements are
// kept per SQL text; every result is read to the end and released at once, so no statement
// holds a read snapshot open between requests.
class Sql {
public:
    Sql(QSqlDatabase database, Dialect dialect);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    Dialect dialect() const { return m_dialect; }
    QSqlDatabase& database() { return m_database; }

    QList<Row> rows(const QString& statement, const QVariantList& values = {});
    std::optional<Row> row(const QString& statement, const QVariantList& values = {});
    QVariant value(const QString& statement, const QVariantList& values = {});
    int exec(const QString& statement, const QVariantList& values = {});

    // Runs a statement without preparing it, for schema changes.
    void execRaw(const QString& statement);

private:
    QSqlQuery& prepared(const QString& statement, const QVariantList& values);

    QSqlDatabase m_database;
    Dialect m_dialect;
    QHash<QString, QSqlQuery> m_statements;
};

// Begins a transaction; rolls it back on destruction unless commit() was called. On SQLite the
// write lock is taken at the start, so two connections never both read and then both wait to
// write (which SQLite would end at once with "database is locked").
class WriteTransaction {
public:
    explicit WriteTransaction(Sql& sql);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    Sql& m_sql;
    bool m_done = false;
};
