#pragma once

#include "app_window.h"
#include "server_process.h"
#include "session/token_storage.h"
#include "task_outcome.h"
#include "task_result.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

// Opens the app on `server` past the introduction and, once its stored session is read, signs in as
// `email`. Empty when it all went well, else what failed.
inline QString openSignedIn(std::unique_ptr<AppWindow>& app, ServerProcess& server, const QString& email,
                            const QString& password) {
    app = AppWindow::pastIntroduction(server.baseUrl().toString());
    app->load();
    if (!QTest::qWaitFor([&] { return app->providers().auth()->isRestored(); }))
        return QStringLiteral("the stored session was never read");
    const auto signIn = resultOf(app->providers().auth()->login(email, password));
    return signIn.failed() ? signIn.error() : QString();
}
