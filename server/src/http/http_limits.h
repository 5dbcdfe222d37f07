#pragma once

#include <QtGlobal>

// What one client may cost the server. Each has a command-line flag; see server/README.md.
struct HttpLimits {
    qint64 maxBodyBytes = 64 * 1024;
    qint64 maxHeaderBytes = 16 * 1024;
    qint64 idleTimeoutSeconds = 30;
    qint64 maxConnections = 512;
    qint64 maxConnectionsPerAddress = 64;
};
