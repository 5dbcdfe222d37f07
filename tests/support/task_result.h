#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

// How a task ended: its value, or the exception it threw. QCoro::waitFor alone would lose the latter.
template <typename T> struct TaskResult {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr exception;

    bool failed() const { return exception != nullptr; }

    // The exception's what(), for failure messages; empty when the task succeeded.
    QString error() const {
        try {
            if (exception)
                std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown exception");
        }
        return QString();
    }

    // True when the task threw an E.
    template <typename E> bool threw() const {
        try {
            if (exception)
                std::rethrow_exception(exception);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

namespace detail {
template <typename T> QCoro::Task<TaskResult<T>> settleTask(QCoro::Task<T> task) {
    TaskResult<T> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result.value = true;
        } else {
            result.value = co_await std::move(task);
        }
    } catch (...) {
        result.exception = std::current_exception();
    }
    co_return result;
}
} // namespace detail

// Runs the task to its end in a nested event loop.
template <typename T> TaskResult<T> resultOf(QCoro::Task<T> task) {
    return QCoro::waitFor(detail::settleTask(std::move(task)));
}
