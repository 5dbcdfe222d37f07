/*
 * Runs SQL through QtSql and turns a failed prepare or execution into a SqlError. value() takes
 * its result from row(), and row() from rows(); rows() and exec() share a cache of prepared
 * statements, which execRaw() bypasses. WriteTransaction sends its BEGIN, COMMIT and ROLLBACK
 * through execRaw().
 */
#include "sql.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
    throw SqlError((what + QStringLiteral(": ") + error.text()).toStdString());
}

} // namespace

Sql::Sql(QSqlDatabase database, Dialect dialect)
    : m_database(std::move(database))
    , m_dialect(dialect) {}

Sql::~Sql() {
    // removeDatabase() wants no handle to the connection left, statements included.
    m_statements.clear();
    // Read while the handle is still valid, because removeDatabase() needs the name after the
    // handle is gone.
    const QString name = m_database.connectionName();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// The returned query stays in the cache, so callers read and finish it before the next call, which
// may rerun it or move it by an insertion.
QSqlQuery& Sql::prepared(const QString& statement, const QVariantList& values) {
    auto it = m_statements.find(statement);
    if (it == m_statements.end()) {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(statement))
            fail(QStringLiteral("prepare"), query.lastError());
        it = m_statements.insert(statement, query);
    }
    QSqlQuery& query = it.value();
    // Values fill the placeholders by position, so their order must follow the statement's text.
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values[i]);
    if (!query.exec()) {
        // Copied before finish() releases the statement, which remains cached for another try.
        const QSqlError error = query.lastError();
        query.finish();
        fail(QStringLiteral("exec"), error);
    }
    return query;
}

QList<Row> Sql::rows(const QString& statement, const QVariantList& values) {
    QSqlQuery& query = prepared(statement, values);
    QList<Row> result;
    const int columns = query.record().count();
    while (query.next()) {
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(query.value(c));
        result.append(std::move(row));
    }
    query.finish();
    return result;
}

std::optional<Row> Sql::row(const QString& statement, const QVariantList& values) {
    QList<Row> result = rows(statement, values);
    if (result.isEmpty())
        return std::nullopt;
    return result.takeFirst();
}

QVariant Sql::value(const QString& statement, const QVariantList& values) {
    const std::optional<Row> first = row(statement, values);
    // No row gives an invalid QVariant, which toInt() turns into 0.
    return first && !first->isEmpty() ? first->first() : QVariant();
}

int Sql::exec(const QString& statement, const QVariantList& values) {
    QSqlQuery& query = prepared(statement, values);
    // Read before finish(), since an inactive query reports -1.
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

void Sql::execRaw(const QString& statement) {
    QSqlQuery query(m_database);
    if (!query.exec(statement))
        fail(QStringLiteral("exec"), query.lastError());
}

WriteTransaction::WriteTransaction(Sql& sql)
    : m_sql(sql) {
    m_sql.execRaw(m_sql.dialect() == Dialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                     : QStringLiteral("BEGIN"));
}

WriteTransaction::~WriteTransaction() {
    if (m_done)
        return;
    // An exception must not leave a destructor, which may be running while another one unwinds the
    // stack.
    try {
        m_sql.execRaw(QStringLiteral("ROLLBACK"));
    } catch (const SqlError&) {
        // The transaction already ended with the connection, or with a commit PostgreSQL refused.
    }
}

void WriteTransaction::commit() {
    m_sql.execRaw(QStringLiteral("COMMIT"));
    // Reached only when COMMIT succeeds; if it throws, the destructor still attempts a rollback.
    m_done = true;
}
