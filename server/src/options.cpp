#include "options.h"

#include <QCommandLineParser>
#include <QStandardPaths>

namespace {

constexpr qint64 defaultTokenLifetime = 30 * 24 * 3600;

bool parseListen(const QString& text, ServerOptions& options) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return false;
    options.address =
        host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    options.port = quint16(port);
    return !options.address.isNull();
}

QString defaultDatabase() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/mivora.sqlite");
}

} // namespace

std::optional<ServerOptions> parseOptions(const QStringList& arguments,
                                          const QProcessEnvironment& environment, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Mivora reference server: the REST backend of the Mivora client."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(
        QStringLiteral("listen"), QStringLiteral("Address and port to listen on (port 0 picks a free one)."),
        QStringLiteral("host:port"), QStringLiteral("127.0.0.1:8000"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("SQLite file, or a postgresql:// URL (env MIVORA_DATABASE; default %1).")
            .arg(defaultDatabase()),
        QStringLiteral("path-or-url"));
    const QCommandLineOption tokenLifetime(QStringLiteral("token-lifetime"),
                                           QStringLiteral("Bearer token lifetime in seconds (env "
                                                          "MIVORA_TOKEN_LIFETIME; default 30 days)."),
                                           QStringLiteral("seconds"));
    const QCommandLineOption makePublic(QStringLiteral("public"),
                                        QStringLiteral("Allow a non-loopback listen address."));
    parser.addOptions({listen, database, tokenLifetime, makePublic});
    parser.process(arguments);

    ServerOptions options{};
    if (!parseListen(parser.value(listen), options)) {
        error = QStringLiteral("--listen expects host:port, got %1").arg(parser.value(listen));
        return std::nullopt;
    }
    options.isPublic = parser.isSet(makePublic);
    if (!options.address.isLoopback() && !options.isPublic) {
        error = QStringLiteral("%1 is not a loopback address; pass --public to listen on it")
                    .arg(parser.value(listen));
        return std::nullopt;
    }

    options.database = parser.isSet(database)
                           ? parser.value(database)
                           : environment.value(QStringLiteral("MIVORA_DATABASE"), defaultDatabase());

    const QString lifetime = parser.isSet(tokenLifetime)
                                 ? parser.value(tokenLifetime)
                                 : environment.value(QStringLiteral("MIVORA_TOKEN_LIFETIME"),
                                                     QString::number(defaultTokenLifetime));
    bool ok = false;
    options.tokenLifetimeSeconds = lifetime.toLongLong(&ok);
    if (!ok || options.tokenLifetimeSeconds <= 0) {
        error = QStringLiteral("the token lifetime must be a positive number of seconds");
        return std::nullopt;
    }
    return options;
}
