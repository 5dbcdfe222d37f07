#pragma once

#include "http_request.h"
#include "http_response.h"
#include "reply_deadlines.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

// One request/response exchange over the network, without any hook: sends the request to `url`,
// watches the time-outs, decodes a JSON reply. Yields a 2xx response or throws HttpError.
class HttpTransport {
public:
    explicit HttpTransport(HttpTimeouts timeouts);

    QCoro::Task<HttpResponse> exchange(const HttpRequest& request, const QUrl& url);

    // The time-outs one request runs with: the configured ones, capped as the request asks.
    HttpTimeouts timeoutsFor(const HttpRequest& request) const;

    // Aborts every exchange under way, which then fails as cancelled, and refuses every later one
    // the same way without sending it.
    void close();

private:
    QNetworkAccessManager m_network;
    HttpTimeouts m_timeouts;
    bool m_closed = false;
};
