#pragma once

#include "http_error.h"

#include <QCoroTask>

class TokenStorage;

// On an HTTP 401: deletes the stored token and waits for the deletion. The error itself always goes
// on to the caller unchanged.
class ErrorInterceptor {
public:
    explicit ErrorInterceptor(const TokenStorage& tokens)
        : m_tokens(tokens) {}

    // True when the backend refused the token: the session has expired, and the stored token is gone
    // (or could not be deleted, which ends the session just the same).
    QCoro::Task<bool> onError(const HttpError& error) const;

private:
    const TokenStorage& m_tokens;
};
