/*
 * Wraps a task in a coroutine that turns its exceptions into plain values, then blocks on that
 * wrapper with QCoro::waitFor. The catch has to sit inside the awaited coroutine, so that the
 * failure reaches the caller as a result.
 */
#include "task_outcome.h"

namespace {
QCoro::Task<CallOutcome> settle(QCoro::Task<HttpResponse> call) {
    CallOutcome outcome;
    try {
        outcome.response = co_await std::move(call);
    } catch (const HttpError& error) {
        outcome.error = error;
    } catch (const std::exception& error) {
        outcome.otherError = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

QCoro::Task<QString> settle(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}
} // namespace

CallOutcome outcomeOf(QCoro::Task<HttpResponse> call) {
    return QCoro::waitFor(settle(std::move(call)));
}

QString failureOf(QCoro::Task<> task) {
    return QCoro::waitFor(settle(std::move(task)));
}
