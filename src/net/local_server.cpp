/*
 * Answers questions about the app's local backend: whether an address means it, where its files
 * are, which port it announces and who listens on that port. The functions keep no state. A port
 * from the port file is only a claim, to be confirmed with isOwnListener before use.
 */
#include "local_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <unistd.h>

namespace LocalServer {

bool isAddressOf(const QUrl& url) {
    const QString host = url.host().toLower();
    // An address without a port counts as port 80 and so does not match.
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")) && url.port(80) == 8000;
}

QString baseUrlFor(const QString& configured, quint16 port) {
    // Only host and port change; the scheme and a path such as "/api" are kept.
    QUrl url(configured);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    return url.toString();
}

QString portFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/mivora/server.json");
}

QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mivora-server");
}

QString databasePath() {
    return dataFolder() + QStringLiteral("/mivora.sqlite");
}

std::optional<quint16> readPortFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Broken JSON, a missing key or a value that is not a whole number all come out as 0 and are
    // refused below.
    const qint64 port =
        QJsonDocument::fromJson(file.read(4096)).object().value(QStringLiteral("port")).toInteger();
    // Checked before the cast, which would turn 65537 into port 1.
    if (port <= 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

bool isListenerOf(const QByteArray& table, quint16 port, uint uid) {
    // Lines of /proc/net/tcp{,6}: "sl local_address rem_address st ... uid ...", the local address
    // as hexadecimal ADDRESS:PORT and the state 0A for a listening socket.
    constexpr int localAddress = 1;
    constexpr int state = 3;
    constexpr int owner = 7;
    bool found = false;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The heading line is skipped here too, since its state column reads "st".
        if (fields.size() <= owner || fields.at(state) != "0A")
            continue;
        const QByteArray& local = fields.at(localAddress);
        bool ok = false;
        // "0100007F:1F40" gives 1F40, port 8000. A failed conversion yields 0, hence the separate
        // test of ok.
        if (local.mid(local.lastIndexOf(':') + 1).toUInt(&ok, 16) != port || !ok)
            continue;
        // One listener of another user, or an unreadable owner, settles the answer, even after a
        // matching line.
        if (fields.at(owner).toUInt(&ok) != uid || !ok)
            return false;
        found = true;
    }
    return found;
}

bool isOwnListener(quint16 port) {
    QByteArray table;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(path));
        // The added newline keeps the last line of one table apart from the first of the next.
        if (file.open(QIODevice::ReadOnly))
            table += file.readAll() + '\n';
    }
    return isListenerOf(table, port, ::getuid());
}

} // namespace LocalServer
