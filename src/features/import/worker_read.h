#pragma once

#include "formats/statement.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <variant>

// Runs `work` (a statement reader) on a worker thread and gives its result back on the caller's
// thread; a StatementError it throws is thrown again there, any other failure as a StatementError
// with its text.
template <typename T> QCoro::Task<T> onWorker(std::function<T()> work) {
    using Outcome = std::variant<T, QString>;
    Outcome outcome = co_await QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return work();
        } catch (const StatementError& error) {
            return error.message();
        } catch (const std::exception& error) {
            return QStringLiteral("Erreur: ") + QString::fromUtf8(error.what());
        }
    });
    if (const QString* message = std::get_if<QString>(&outcome))
        throw StatementError(*message);
    co_return std::get<T>(std::move(outcome));
}
