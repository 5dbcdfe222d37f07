#pragma once

#include "net/http_client.h"

#include <QCoroTask>
#include <QTest>
#include <optional>

// How a call ended. QCoro::waitFor loses an exception thrown by the task, so failures are caught here.
struct CallOutcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    // The text of any other exception (a token store failure, for instance).
    QString otherError;
};

// Runs the call to its end in a nested event loop.
CallOutcome outcomeOf(QCoro::Task<HttpResponse> call);
// Runs the task to its end; returns the text of the exception it threw, or empty text.
QString failureOf(QCoro::Task<> task);

// Runs the task to its end and returns its value. When it throws, the running test fails with the
// exception's text and a default value comes back.
template <typename T> T valueOf(QCoro::Task<T> task) {
    const auto settle = [](QCoro::Task<T> running) -> QCoro::Task<std::pair<T, QString>> {
        try {
            co_return std::pair<T, QString>{co_await std::move(running), QString()};
        } catch (const std::exception& error) {
            co_return std::pair<T, QString>{T(), QString::fromUtf8(error.what())};
        }
    };
    auto [value, failure] = QCoro::waitFor(settle(std::move(task)));
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    return value;
}
