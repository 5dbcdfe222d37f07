#pragma once

#include <QString>
#include <QUrl>

// The reference server that the package runs as a user service listens on this address, which is
// also the backend address packaged by default. When nothing answers there, the user can fix it by
// starting the service; anywhere else the refusal is reported as it is.
namespace LocalServer {

// True for http://127.0.0.1:8000 and http://localhost:8000, whatever the path.
bool isAddressOf(const QUrl& url);

// The explanation of a refused connection at that address.
QString notRunningText();

} // namespace LocalServer
