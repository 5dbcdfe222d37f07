#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The app's own backend. The packaged default address names it; the server itself listens on a
// loopback port chosen when it starts, and tells the user's programs which one in a port file in
// the user's runtime folder, which no other account can read or write.
namespace LocalServer {

// True for http://127.0.0.1:8000 and http://localhost:8000, whatever the path.
bool isAddressOf(const QUrl& url);

// `configured` with the host and port of the server running on `port`.
QString baseUrlFor(const QString& configured, quint16 port);

// $XDG_RUNTIME_DIR/mivora/server.json
QString portFilePath();
// The user's data folder for the server, and its database in it.
QString dataFolder();
QString databasePath();

// The port named by the port file at `path`, if it names one.
std::optional<quint16> readPortFile(const QString& path);

// True when something listens on `port` of this machine and every listener on it runs as `uid`.
// `table` holds /proc/net/tcp and /proc/net/tcp6. A port file can outlive its server, and the port
// be taken by another account's program: this check keeps the app from sending a password there.
bool isListenerOf(const QByteArray& table, quint16 port, uint uid);
// The same for this process's user, read from /proc.
bool isOwnListener(quint16 port);

} // namespace LocalServer
