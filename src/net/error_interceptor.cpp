#include "error_interceptor.h"

#include "http_log.h"
#include "session/token_storage.h"

QCoro::Task<bool> ErrorInterceptor::onError(const HttpError& error) const {
    if (!error.response() || error.response()->status != 401)
        co_return false;
    try {
        co_await m_tokens.deleteToken();
    } catch (const TokenStorage::Error& storeError) {
        // The backend refused the token either way: the session still ends, and the caller still
        // receives the 401 rather than the store's failure.
        qCWarning(lcHttp) << storeError.what();
    }
    co_return true;
}
