/*
 * Recognises the local server's address and supplies the message shown when it does not answer.
 */
#include "local_server.h"

namespace LocalServer {

bool isAddressOf(const QUrl& url) {
    const QString host = url.host().toLower();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")) && url.port(80) == 8000;
}

QString notRunningText() {
    return QStringLiteral(
        "Le serveur local Mivora ne répond pas : démarrez-le avec systemctl --user start mivora-server");
}

} // namespace LocalServer
