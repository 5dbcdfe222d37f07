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

private:
    QNetworkAccessManager m_network;
    HttpTimeouts m_timeouts;
};
