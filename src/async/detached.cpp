/*
 * Wraps the task in a coroutine whose catch logs its failure.
 */
#include "detached.h"

#include "ui/error_text.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTasks, "mivora.tasks")

namespace {
// Only the pointer is kept, so `context` must outlive the task, as a literal does.
QCoro::Task<> awaitAndLog(QCoro::Task<> task, const char* context) {
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcTasks).noquote() << context << "failed:" << errorText(std::current_exception());
    }
}
} // namespace

void detached(QCoro::Task<> task, const char* context) {
    awaitAndLog(std::move(task), context);
}
