#pragma once

#include "formats/statement.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <variant>

// A statement reader's result, or why it failed.
template <typename T> using WorkerOutcome = std::variant<T, QString>;

// Runs `work` (a statement reader) on a worker thread. A plain function, not a coroutine: the caller
// keeps the future in a variable and awaits it, since GCC 12 destroys a temporary handed to a
// coroutine from inside a co_await expression twice.
template <typename Work> QFuture<WorkerOutcome<std::invoke_result_t<Work>>> onWorker(Work work) {
    using Outcome = WorkerOutcome<std::invoke_result_t<Work>>;
    return QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return work();
        } catch (const StatementError& error) {
            return error.message();
        } catch (const std::exception& error) {
            return QStringLiteral("Erreur: ") + QString::fromUtf8(error.what());
        }
    });
}

// The result of the work, back on the caller's thread; its StatementError thrown again there.
template <typename T> T outcomeOf(WorkerOutcome<T> outcome) {
    if (const QString* message = std::get_if<QString>(&outcome))
        throw StatementError(*message);
    return std::get<T>(std::move(outcome));
}
