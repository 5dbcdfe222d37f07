/*
 * Brings the server up in dependency order and takes it down again. Options, libsodium, the
 * descriptor limit and the migration come first, then the worker pool, trash expiry, listening
 * socket and HTTP server; a step that reports an error ends the process with exit code 1. The main
 * thread then waits for a stop signal while requests are served elsewhere. On shutdown the HTTP
 * server stops before the pool that it hands its work to.
 */
#include "api/api.h"
#include "http/http_server.h"
#include "http/listen_socket.h"
#include "http/worker_pool.h"
#include "options.h"
#include "port_file.h"
#include "store/database.h"
#include "store/migrations.h"
#include "store/trash_expiry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sodium.h>
#include <sys/resource.h>

namespace {

// Returns the exit code, so main can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "mivora-server: %s\n", qPrintable(message));
    return 1;
}

// Brackets keep the colons of an IPv6 address apart from the one before the port: ::1 with port
// 8000 prints as [::1]:8000.
QString hostText(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + address.toString() + ']'
                                                               : address.toString();
}

// Connections, database connections and files all take descriptors: raises the soft limit to
// what the caps need, so the caps and not the descriptor table decide when to refuse.
QString reserveDescriptors(const ServerOptions& options) {
    // With 512 connections and 8 workers this comes to 512 + 32 + 64 = 608.
    const rlim_t needed = rlim_t(options.limits.maxConnections) + rlim_t(options.workers) * 4 + 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed)
        return {};
    // Only a privileged process can raise the hard limit, so a cap beyond it is refused at start
    // instead of failing later under load.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed)
        return QStringLiteral("--max-connections %1 needs %2 file descriptors, but the limit is %3")
            .arg(options.limits.maxConnections)
            .arg(needed)
            .arg(limit.rlim_max);
    limit.rlim_cur = needed;
    setrlimit(RLIMIT_NOFILE, &limit);
    return {};
}

// Migrates on a connection of its own, closed before the workers open theirs.
QString prepareDatabase(const QString& location) {
    QString error;
    const std::unique_ptr<Sql> sql = openDatabase(location, QStringLiteral("migration"), error);
    if (!sql)
        return QStringLiteral("cannot open the database: %1").arg(error);
    try {
        migrate(*sql);
    } catch (const SqlError& e) {
        return QStringLiteral("cannot migrate the database: %1").arg(QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mivora-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));

    QString error;
    const std::optional<ServerOptions> options =
        parseOptions(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), error);
    if (!options)
        return fail(error);
    // Zero means initialised now and 1 means it already was, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium failed to initialise"));
    if (error = reserveDescriptors(*options); !error.isEmpty())
        return fail(error);
    if (error = prepareDatabase(options->database); !error.isEmpty())
        return fail(error);

    // Every thread started from here on inherits the blocked signals, so only the wait below
    // receives SIGINT and SIGTERM, and the server stops in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Seconds become milliseconds here; parseOptions has already bounded the value, so the product
    // stays far inside 64 bits.
    const Api api(options->tokenLifetimeSeconds * 1000);
    WorkerPool pool(
        options->workers,
        {{Cost::PasswordHash, options->concurrentHashes}, {Cost::HeavyRead, options->concurrentHeavyReads}},
        [&options](int worker, QString& openError) {
            return openDatabase(options->database, QStringLiteral("worker-%1").arg(worker), openError);
        });
    if (error = pool.start(); !error.isEmpty())
        return fail(QStringLiteral("cannot open the database: %1").arg(error));
    TrashExpiry trashExpiry(
        [&options](QString& openError) {
            return openDatabase(options->database, QStringLiteral("trash-expiry"), openError);
        },
        std::chrono::hours(1), [] { return QDateTime::currentMSecsSinceEpoch(); });
    trashExpiry.start();

    // Receives the port actually bound, which differs from the requested one when that is 0.
    quint16 port = 0;
    const int listenFd = openListenSocket(options->address, options->port, port, error);
    if (listenFd < 0)
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(hostText(options->address))
                        .arg(options->port)
                        .arg(error));
    // The callbacks hold the Api by reference; it is declared earlier, so it is destroyed after
    // the server.
    HttpServer server(options->limits, options->trustedProxies, pool,
                      {[&api](const Request& request) { return api.cost(request); },
                       [&api](const Request& request) { return api.bodyLimit(request); },
                       [&api](Sql* sql, Request& request) { return api.respond(*sql, request); }});
    if (error = server.start(listenFd, options->address.protocol() == QAbstractSocket::IPv6Protocol);
        !error.isEmpty())
        return fail(error);

    if (options->isPublic && !options->address.isLoopback())
        std::fprintf(stderr,
                     "mivora-server: listening beyond loopback without TLS; put a TLS-terminating reverse "
                     "proxy in front of it\n");
    // Written only once the server has started, so a program that finds the file has a port to
    // connect to.
    if (!options->portFile.isEmpty()) {
        if (error = PortFile::write(options->portFile, port); !error.isEmpty()) {
            server.stop();
            pool.stop();
            return fail(error);
        }
    }
    // Tests and scripts read the bound port from this line, so it goes out whole and at once.
    std::printf("listening on %s:%u\n", qPrintable(hostText(options->address)), unsigned(port));
    // Output to a pipe is buffered in blocks, so without the flush a waiting script would not see
    // the line.
    std::fflush(stdout);

    int received = 0;
    // sigwait takes a pending signal from the blocked set, so a stop requested during startup,
    // after the mask was set, is still honoured here.
    sigwait(&stopSignals, &received);
    // The file goes first, so that other programs stop finding a server that is about to close.
    if (!options->portFile.isEmpty())
        PortFile::removeIfOwn(options->portFile);
    server.stop();
    trashExpiry.stop();
    pool.stop();
    return 0;
}
