#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"

#include <QCoroTask>

class HttpClient;

// Repeats a failed request once, through the whole client again, after a connection error, a connect
// time-out or a receive time-out. A repeat carries "__retry" and is never repeated itself. When the
// repeat fails too, the caller gets the first attempt's error.
class RetryInterceptor {
public:
    static inline const QString retryKey = QStringLiteral("__retry");

    explicit RetryInterceptor(HttpClient& client)
        : m_client(client) {}

    // Settles the call: the repeat's response, or `error` thrown again.
    QCoro::Task<HttpResponse> onError(HttpRequest request, HttpError error) const;

    static bool isRetryable(HttpError::Kind kind);

private:
    HttpClient& m_client;
};
