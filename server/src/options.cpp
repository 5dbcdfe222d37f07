/*
 * Turns the command line and environment into a checked ServerOptions, or into one error message.
 * The options are declared first, since the parser must know them before it processes the
 * arguments; then the listen address, database, token lifetime, proxies and bounded numbers are
 * read in turn. The first invalid value ends the parse, so callers get a complete set or none.
 * Defaults that depend on another option, such as the number of concurrent hashes, are worked out
 * last.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QStandardPaths>
#include <thread>

namespace {

constexpr qint64 defaultTokenLifetime = 30 * 24 * 3600;

// Splits at the last colon, so [::1]:8000 gives the host [::1] and the port 8000. A false result
// may leave the address and port in options already changed, so the caller must discard them.
bool parseListen(const QString& text, ServerOptions& options) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // -1 means there is no colon and 0 means the host is empty; both are refused.
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    // Read wider than 16 bits so that the range can be checked: cast directly, 70000 would become
    // port 4464. An empty port fails the conversion.
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return false;
    // QHostAddress parses addresses and looks up no names, so localhost is mapped by hand to
    // 127.0.0.1. Another host name gives a null address and is refused below.
    options.address =
        host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    options.port = quint16(port);
    return !options.address.isNull();
}

// The location contains the application name, so main must set that name before it calls
// parseOptions.
QString defaultDatabase() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/mivora.sqlite");
}

// An integer option within [low, high]; `fallback` when the option is not given.
struct Bounded {
    QCommandLineOption option;
    // Not checked against low and high, so it can lie outside the range to mark an option that was
    // not given.
    qint64 fallback;
    qint64 low;
    qint64 high;
};

// On failure the value may already hold the rejected number, or 0 for text that is no number, so
// it must not be used after a false result.
bool readBounded(const QCommandLineParser& parser, const Bounded& bounded, qint64& value, QString& error) {
    if (!parser.isSet(bounded.option)) {
        value = bounded.fallback;
        return true;
    }
    bool ok = false;
    value = parser.value(bounded.option).toLongLong(&ok);
    if (ok && value >= bounded.low && value <= bounded.high)
        return true;
    error = QStringLiteral("--%1 expects a whole number from %2 to %3")
                .arg(bounded.option.names().constFirst())
                .arg(bounded.low)
                .arg(bounded.high);
    return false;
}

QCommandLineOption numberOption(const char* name, const QString& help) {
    return {QString::fromLatin1(name), help, QStringLiteral("n")};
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

    // hardware_concurrency may return 0 when the count is unknown; the floor turns that into 2.
    const int cores = int(std::max(2u, std::thread::hardware_concurrency()));
    // A default-constructed HttpLimits supplies the fallbacks below, so a changed default there
    // takes effect here, but the figures in the help texts must be edited by hand.
    const HttpLimits limits;
    const Bounded workers{numberOption("workers", "Worker threads, each with a database connection "
                                                  "(default: the number of cores, at least 2)."),
                          cores, 1, 256};
    // The fallback 0 lies below the permitted minimum, so after parsing it can only mean that the
    // option is absent.
    const Bounded hashes{numberOption("concurrent-hashes", "Password hashes run at once (default: half "
                                                           "the workers, at least 1)."),
                         0, 1, 256};
    const Bounded heavyReads{numberOption("concurrent-heavy-reads",
                                          "Heavy reads (a whole journal, the dashboard summary) run at once "
                                          "(default: half the workers, at least 1)."),
                             0, 1, 256};
    const Bounded body{numberOption("max-body-bytes", "Largest request body (default 65536)."),
                       limits.maxBodyBytes, 1, 64 * 1024 * 1024};
    const Bounded header{numberOption("max-header-bytes", "Largest header block (default 16384)."),
                         limits.maxHeaderBytes, 1024, 1024 * 1024};
    const Bounded idle{numberOption("idle-timeout", "Seconds a connection may stay silent (default 30)."),
                       limits.idleTimeoutSeconds, 1, 3600};
    const Bounded connections{numberOption("max-connections", "Open connections in all (default 512)."),
                              limits.maxConnections, 1, 65536};
    const Bounded perAddress{
        numberOption("max-connections-per-address", "Open connections from one client address (default 64)."),
        limits.maxConnectionsPerAddress, 1, 65536};
    const QCommandLineOption trustedProxy(
        QStringLiteral("trusted-proxy"),
        QStringLiteral("Address of a reverse proxy whose X-Forwarded-For names the client (repeatable)."),
        QStringLiteral("address"));
    parser.addOptions({listen, database, tokenLifetime, makePublic, trustedProxy, workers.option,
                       hashes.option, heavyReads.option, body.option, header.option, idle.option,
                       connections.option, perAddress.option});
    // Exits the process itself on an unknown option as well as on --help and --version, so the
    // code below sees only recognised options.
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

    // The command line wins over the environment, which wins over the default. A variable that is
    // set but empty still counts as set, so an empty lifetime is refused below.
    const QString lifetime = parser.isSet(tokenLifetime)
                                 ? parser.value(tokenLifetime)
                                 : environment.value(QStringLiteral("MIVORA_TOKEN_LIFETIME"),
                                                     QString::number(defaultTokenLifetime));
    bool ok = false;
    options.tokenLifetimeSeconds = lifetime.toLongLong(&ok);
    if (!ok || options.tokenLifetimeSeconds <= 0 || options.tokenLifetimeSeconds > maxTokenLifetimeSeconds) {
        error =
            QStringLiteral("the token lifetime must be a whole number of seconds from 1 to %1 (ten years)")
                .arg(maxTokenLifetimeSeconds);
        return std::nullopt;
    }

    for (const QString& text : parser.values(trustedProxy)) {
        const QHostAddress proxy(text);
        if (proxy.isNull()) {
            error = QStringLiteral("--trusted-proxy expects an IP address, got %1").arg(text);
            return std::nullopt;
        }
        options.trustedProxies.append(proxy);
    }

    qint64 workerCount = 0;
    qint64 hashCount = 0;
    qint64 heavyCount = 0;
    HttpLimits& chosen = options.limits;
    // The chain stops at the first failure, so the error describes the earliest bad option in this
    // order.
    if (!readBounded(parser, workers, workerCount, error) || !readBounded(parser, hashes, hashCount, error) ||
        !readBounded(parser, heavyReads, heavyCount, error) ||
        !readBounded(parser, body, chosen.maxBodyBytes, error) ||
        !readBounded(parser, header, chosen.maxHeaderBytes, error) ||
        !readBounded(parser, idle, chosen.idleTimeoutSeconds, error) ||
        !readBounded(parser, connections, chosen.maxConnections, error) ||
        !readBounded(parser, perAddress, chosen.maxConnectionsPerAddress, error))
        return std::nullopt;
    options.workers = int(workerCount);
    // Has to wait until the worker count is final: 8 workers give 4, and a single worker gives 1 /
    // 2 = 0, which is lifted to 1.
    options.concurrentHashes = hashCount > 0 ? int(hashCount) : std::max(1, options.workers / 2);
    options.concurrentHeavyReads = heavyCount > 0 ? int(heavyCount) : std::max(1, options.workers / 2);
    return options;
}
