#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"
#include "reply_deadlines.h"

#include <QUrl>

// Traces requests, responses and errors in development builds; writes nothing in release builds.
// The value of "Authorization" is masked so the token never reaches the log.
class LoggingInterceptor {
public:
    // `timeouts`: the ones this request runs with, which a call may cap below the client's.
    void onRequest(const HttpRequest& request, const QUrl& url, const HttpTimeouts& timeouts) const;
    // `url` is where the request was sent; a response from elsewhere came through redirects.
    void onResponse(const HttpResponse& response, const QUrl& url) const;
    void onError(const HttpError& error, const QUrl& url) const;
};
