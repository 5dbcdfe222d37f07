#pragma once

#include "services/http/http_client.h"

#include <QCoroTask>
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
