#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"

#include <QCoroTask>

class HttpClient;

// Repeats a failed request once, through the whole client again, after a connection error, a connect
// time-out or a receive time-out. A repeat carries "__retry" and is never repeated itself. When the
// repeat fails too, the caller gets the repeat's error if the server answered it, else the first
// attempt's error.
//
// Only a request that is safe to repeat is repeated: a POST only with an Idempotency-Key (the backend
// then answers a repeat without writing twice), a PATCH never. When the first attempt of a keyed POST
// is still running on the backend, the repeat is answered 409 and is made again after a pause, a few
// times. A DELETE whose repeat answers 404 succeeded: the first attempt deleted the record.
class RetryInterceptor {
public:
    static inline const QString retryKey = QStringLiteral("__retry");
    static constexpr int runningRepeats = 5;
    static constexpr std::chrono::milliseconds runningPause{1000};

    explicit RetryInterceptor(HttpClient& client)
        : m_client(client) {}

    // Settles the call: the repeat's response, or `error` thrown again.
    QCoro::Task<HttpResponse> onError(HttpRequest request, HttpError error) const;

    static bool isRetryable(HttpError::Kind kind);
    static bool isRepeatable(const HttpRequest& request);

private:
    HttpClient& m_client;
};
