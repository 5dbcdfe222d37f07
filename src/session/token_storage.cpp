/*
 * Reads, writes and deletes the sign-in token through key-chain jobs, each awaited in a coroutine.
 * The first operation that finds no reachable backend switches shared state to memory and finishes
 * there; later operations then skip the key chain for the rest of the run. Other key-chain
 * failures are thrown as TokenStorage::Error and do not cause the switch.
 */
#include "token_storage.h"

#include "secret_service_probe.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcTokenStorage, "mivora.storage")

namespace {
struct MemoryFallback {
    bool active = false;
    std::optional<QString> token;
};

MemoryFallback& fallback() {
    static MemoryFallback state;
    return state;
}

// A copy: `co_return` of the stored member itself would bind QCoro's forwarding overload, which
// moves from its argument and so empties the store on the first read.
std::optional<QString> memoryToken() {
    return fallback().token;
}

// Tells a missing backend from a failing one. Any other error, such as access denied by the user,
// must not lead to the fallback, or a token in the store would be ignored for the rest of the run.
bool backendUnreachable(QKeychain::Error error) {
    if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented)
        return true;
    // A missing session bus or secret service comes back as a generic error.
    return error == QKeychain::OtherError && !secretServiceReachable();
}

void switchToMemory(const QString& reason) {
    // Several operations can be waiting when the backend proves unreachable; only the first one
    // switches and logs.
    if (fallback().active)
        return;
    fallback().active = true;
    qCWarning(lcTokenStorage).noquote() << "No secret service is reachable (" + reason +
                                               "); the sign-in token is kept in memory for this run only";
}

template <typename Job> QCoro::Task<QKeychain::Error> run(Job* job) {
    // The callers own the job and read its text or error string after it has finished, so it must
    // not delete itself.
    job->setAutoDelete(false);
    // Without a backend the job then fails instead of storing the token in plain text, and that
    // failure leads to the memory fallback.
    job->setInsecureFallback(false);
    job->setKey(TokenStorage::key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}
} // namespace

bool TokenStorage::usesMemoryFallback() {
    return fallback().active;
}

QCoro::Task<std::optional<QString>> TokenStorage::readToken() const {
    if (fallback().active)
        co_return memoryToken();
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service));
    const QKeychain::Error error = co_await run(job.get());
    if (error == QKeychain::NoError)
        co_return job->textData();
    // No entry is a normal answer, meaning no token, and is kept apart from a failed read, which
    // throws.
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (backendUnreachable(error)) {
        switchToMemory(job->errorString());
        // Another operation may have put a token in memory during the wait; otherwise this returns
        // none.
        co_return memoryToken();
    }
    throw Error(
        QStringLiteral("The sign-in token could not be read: %1").arg(job->errorString()).toStdString());
}

QCoro::Task<> TokenStorage::saveToken(QString token) const {
    if (fallback().active) {
        fallback().token = token;
        co_return;
    }
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service));
    job->setTextData(token);
    const QKeychain::Error error = co_await run(job.get());
    if (error == QKeychain::NoError)
        co_return;
    if (backendUnreachable(error)) {
        switchToMemory(job->errorString());
        // Needed even when another operation has already switched, since switchToMemory() then
        // returns at once and stores no token.
        fallback().token = token;
        co_return;
    }
    throw Error(
        QStringLiteral("The sign-in token could not be saved: %1").arg(job->errorString()).toStdString());
}

QCoro::Task<> TokenStorage::deleteToken() const {
    if (fallback().active) {
        fallback().token.reset();
        co_return;
    }
    std::unique_ptr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(service));
    const QKeychain::Error error = co_await run(job.get());
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        co_return;
    if (backendUnreachable(error)) {
        switchToMemory(job->errorString());
        fallback().token.reset();
        co_return;
    }
    throw Error(
        QStringLiteral("The sign-in token could not be deleted: %1").arg(job->errorString()).toStdString());
}
