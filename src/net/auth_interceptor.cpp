/*
 * Adds the bearer header to its own copy of the request, after awaiting the token store.
 */
#include "auth_interceptor.h"

#include "http_log.h"
#include "session/token_storage.h"

QCoro::Task<HttpRequest> AuthInterceptor::onRequest(HttpRequest request) const {
    const std::optional<QString> token = co_await m_tokens.readToken();
    // The log line says only whether a token was found, never its value.
    qCInfo(lcHttp).noquote() << QStringLiteral("🔑 Token intercepté pour ") + request.path +
                                    QStringLiteral(": ") +
                                    (token ? QStringLiteral("Présent") : QStringLiteral("ABSENT"));
    if (token && !token->isEmpty())
        request.headers.insert("Authorization", "Bearer " + token->toUtf8());
    co_return request;
}
