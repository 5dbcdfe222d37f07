#include "retry_interceptor.h"

#include "http_client.h"

#include <QCoroTimer>

namespace {
int statusOf(const HttpError& error) {
    return error.response() ? error.response()->status : 0;
}
} // namespace

bool RetryInterceptor::isRetryable(HttpError::Kind kind) {
    return kind == HttpError::Kind::ConnectionError || kind == HttpError::Kind::ConnectionTimeout ||
           kind == HttpError::Kind::ReceiveTimeout;
}

bool RetryInterceptor::isRepeatable(const HttpRequest& request) {
    if (request.method == "PATCH")
        return false;
    return request.method != "POST" || request.headers.contains("Idempotency-Key");
}

QCoro::Task<HttpResponse> RetryInterceptor::onError(HttpRequest request, HttpError error) const {
    if (request.extra.value(retryKey).toBool() || !isRetryable(error.kind()) || !isRepeatable(request))
        throw error;
    request.extra = {{retryKey, true}};
    for (int repeat = 0; repeat <= runningRepeats; ++repeat) {
        try {
            co_return co_await m_client.send(request);
        } catch (const HttpError& repeatError) {
            if (request.method == "DELETE" && statusOf(repeatError) == 404)
                co_return *repeatError.response();
            // The server's own answer to the repeat says more than the first attempt's silence: a 412,
            // for one, carries the record as it is now.
            if (request.method != "POST" || statusOf(repeatError) != 409) {
                if (repeatError.response())
                    throw;
                break;
            }
        } catch (const std::exception&) {
            break;
        }
        // The first attempt still runs on the backend: its answer is stored once it ends.
        co_await QCoro::sleepFor(runningPause);
    }
    // The repeat's own failure has already passed the other hooks; the caller sees the first one.
    throw error;
}
