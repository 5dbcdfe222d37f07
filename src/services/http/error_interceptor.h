#pragma once

#include "http_error.h"

#include <QCoroTask>

class SessionManager;
class TokenStorage;

// On an HTTP 401: deletes the stored token, waits for the deletion, then raises session expiry.
// The error itself always goes on to the caller unchanged.
class ErrorInterceptor {
public:
    ErrorInterceptor(const TokenStorage& tokens, SessionManager& sessions)
        : m_tokens(tokens)
        , m_sessions(sessions) {}

    QCoro::Task<> onError(const HttpError& error) const;

private:
    const TokenStorage& m_tokens;
    SessionManager& m_sessions;
};
