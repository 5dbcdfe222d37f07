#include "retry_interceptor.h"

#include "http_client.h"

bool RetryInterceptor::isRetryable(HttpError::Kind kind) {
    return kind == HttpError::Kind::ConnectionError || kind == HttpError::Kind::ConnectionTimeout ||
           kind == HttpError::Kind::ReceiveTimeout;
}

QCoro::Task<HttpResponse> RetryInterceptor::onError(HttpRequest request, HttpError error) const {
    if (request.extra.value(retryKey).toBool() || !isRetryable(error.kind()))
        throw error;
    request.extra = {{retryKey, true}};
    try {
        co_return co_await m_client.send(std::move(request));
    } catch (const std::exception&) {
        // The repeat's own failure has already passed the other hooks; the caller sees the first one.
    }
    throw error;
}
