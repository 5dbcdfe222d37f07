#pragma once

#include "http_request.h"

#include <QCoroTask>

class TokenStorage;

// Reads the stored token for every outgoing request, writes one diagnostic line, and sets
// "Authorization: Bearer <token>" when the token is present and not empty.
class AuthInterceptor {
public:
    explicit AuthInterceptor(const TokenStorage& tokens)
        : m_tokens(tokens) {}

    // Throws TokenStorage::Error when the token cannot be read: the request is then not sent.
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) const;

private:
    const TokenStorage& m_tokens;
};
