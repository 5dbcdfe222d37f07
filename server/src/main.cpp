#include "api.h"
#include "database.h"
#include "migrations.h"
#include "options.h"

#include <QCoreApplication>
#include <QHttpServer>
#include <QTcpServer>
#include <cstdio>
#include <sodium.h>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "mivora-server: %s\n", qPrintable(message));
    return 1;
}

QString hostText(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + address.toString() + ']'
                                                               : address.toString();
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
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium failed to initialise"));

    const std::unique_ptr<Sql> sql = openDatabase(options->database, error);
    if (!sql)
        return fail(QStringLiteral("cannot open the database: %1").arg(error));
    try {
        migrate(*sql);
    } catch (const SqlError& e) {
        return fail(QStringLiteral("cannot migrate the database: %1").arg(QString::fromUtf8(e.what())));
    }

    Api api(*sql, options->tokenLifetimeSeconds * 1000);
    QHttpServer server;
    api.install(server);
    auto* tcp = new QTcpServer(&server);
    if (!tcp->listen(options->address, options->port))
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(hostText(options->address))
                        .arg(options->port)
                        .arg(tcp->errorString()));
    server.bind(tcp);

    if (options->isPublic && !options->address.isLoopback())
        std::fprintf(stderr,
                     "mivora-server: listening beyond loopback without TLS; put a TLS-terminating reverse "
                     "proxy in front of it\n");
    // Tests and scripts read the bound port from this line, so it goes out whole and at once.
    std::printf("listening on %s:%u\n", qPrintable(hostText(tcp->serverAddress())),
                unsigned(tcp->serverPort()));
    std::fflush(stdout);
    return app.exec();
}
