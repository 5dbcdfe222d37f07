#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>
#include <sqlite3.h>

namespace {

// SQLite counts every allocation under one process-wide lock by default, for statistics the server
// never reads; with a worker per core all reading rows at once, most of a request's time went to
// waiting for that lock. Turned off before the first connection, since SQLite takes its
// configuration only before it starts.
void configureSqlite() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

std::unique_ptr<Sql> openSqlite(const QString& path, const QString& connection, QString& error) {
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) {
        error = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
        return nullptr;
    }
    configureSqlite();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file.absoluteFilePath());
    if (!db.open()) {
        error = db.lastError().text();
        return nullptr;
    }
    // The file holds password hashes: readable by its owner only.
    QFile::setPermissions(file.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    auto sql = std::make_unique<Sql>(db, Dialect::Sqlite);
    try {
        // WAL lets readers go on during a write; FULL syncs each commit, so an acknowledged
        // write survives a crash of the process and of the machine.
        // Every worker has a connection of its own; the busy time-out makes one wait for
        // another's write instead of failing.
        sql->execRaw(QStringLiteral("PRAGMA busy_timeout = 5000"));
        sql->execRaw(QStringLiteral("PRAGMA journal_mode = WAL"));
        sql->execRaw(QStringLiteral("PRAGMA synchronous = FULL"));
        sql->execRaw(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const SqlError& e) {
        error = QString::fromStdString(e.what());
        return nullptr;
    }
    return sql;
}

std::unique_ptr<Sql> openPostgres(const QString& location, const QString& connection, QString& error) {
    const QUrl url(location);
    if (!url.isValid() || url.host().isEmpty()) {
        error = QStringLiteral("invalid PostgreSQL URL");
        return nullptr;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    // Query parameters are libpq connection options, such as sslmode=require.
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        options.append(key + '=' + value);
    db.setConnectOptions(options.join(';'));
    if (!db.open()) {
        error = db.lastError().text();
        return nullptr;
    }
    return std::make_unique<Sql>(db, Dialect::Postgres);
}

} // namespace

bool isPostgresUrl(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Sql> openDatabase(const QString& location, const QString& connection, QString& error) {
    return isPostgresUrl(location) ? openPostgres(location, connection, error)
                                   : openSqlite(location, connection, error);
}
