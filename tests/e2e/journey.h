#pragma once

#include "server_process.h"
#include "services/storage/token_storage.h"
#include "task_outcome.h"

#include <QStringList>
#include <QTemporaryDir>

// What every journey does around its steps, against the real reference server.

// Starts the server on a fresh database in `data`, with no sign-in token left in the key chain by an
// earlier suite. Empty when it all went well, else what failed.
inline QString startAfresh(ServerProcess& server, const QTemporaryDir& data) {
    if (!data.isValid())
        return QStringLiteral("no temporary folder for the database");
    const QString failure = server.start(data.filePath(QStringLiteral("mivora.sqlite")));
    return failure.isEmpty() ? failureOf(TokenStorage().deleteToken()) : failure;
}

// What the requests and replies since the last call broke in the OpenAPI document; empty without the
// validating proxy, or when they broke nothing.
inline QString contractBreaches(ServerProcess& server) {
    const QStringList violations = server.contractViolations();
    return violations.isEmpty() ? QString()
                                : QStringLiteral("against the OpenAPI document:\n") + violations.join(u'\n');
}
