/*
 * Gives a test object a database of its own and runs single statements on it, on SQLite or
 * PostgreSQL as the environment says. Statements go through runOnce(), which opens and closes a
 * connection per call, so nothing here stays connected between calls. The constructor sets the
 * location last on PostgreSQL, and a failed creation leaves it empty with the reason in m_error.
 */
#include "test_database.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace {

QString postgresAdminUrl() {
    return qEnvironmentVariable("MIVORA_TEST_POSTGRES_URL");
}

// Opens a connection with a name of its own, runs `statement`, and closes it again. `first`,
// when given, receives the first column of the first row.
QString runOnce(const QString& location, const QString& statement, QVariant* first = nullptr) {
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        const QUrl url(location);
        // A plain file path has no scheme and so means SQLite; both postgres: and postgresql:
        // match.
        const bool postgres = url.scheme().startsWith(QLatin1String("postgres"));
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres ? "QPSQL" : "QSQLITE", name);
        if (postgres) {
            db.setHostName(url.host());
            db.setPort(url.port(5432));
            db.setUserName(url.userName(QUrl::FullyDecoded));
            db.setPassword(url.password(QUrl::FullyDecoded));
            // The path /name carries a leading slash that is not part of the database name.
            db.setDatabaseName(url.path().mid(1));
        } else {
            db.setDatabaseName(location);
        }
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = query.lastError().text();
            else if (first && query.next())
                *first = query.value(0);
        }
    }
    // The inner block has destroyed db and query by now; Qt requires that before a connection is
    // removed.
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

bool TestDatabase::wantsPostgres() {
    return qEnvironmentVariable("MIVORA_TEST_BACKEND") == QLatin1String("postgres");
}

QString TestDatabase::unavailableReason() {
    if (wantsPostgres() && postgresAdminUrl().isEmpty())
        return QStringLiteral("MIVORA_TEST_POSTGRES_URL is not set: no PostgreSQL cluster to test against "
                              "(scripts/test starts a throwaway one and sets it)");
    return {};
}

TestDatabase::TestDatabase() {
    if (!wantsPostgres()) {
        m_location = m_folder.filePath(QStringLiteral("mivora.sqlite"));
        return;
    }
    m_postgresName = QStringLiteral("mivora_test_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    m_error = runOnce(postgresAdminUrl(), QStringLiteral("CREATE DATABASE %1").arg(m_postgresName));
    if (!m_error.isEmpty())
        return;
    // Host, port and user stay those of the admin address; only the database changes.
    QUrl url(postgresAdminUrl());
    url.setPath(QLatin1Char('/') + m_postgresName);
    m_location = url.toString();
}

TestDatabase::~TestDatabase() {
    // FORCE ends sessions still open on the database, which would otherwise block the drop.
    if (!m_postgresName.isEmpty())
        runOnce(postgresAdminUrl(),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_postgresName));
}

QString TestDatabase::exec(const QString& statement) {
    return runOnce(m_location, statement);
}

QVariant TestDatabase::value(const QString& statement) {
    QVariant first;
    const QString error = runOnce(m_location, statement, &first);
    return error.isEmpty() ? first : QVariant(error);
}
