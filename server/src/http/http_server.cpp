#include "http_server.h"

#include "client_address.h"
#include "compression.h"
#include "log_text.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QUrl>
#include <microhttpd.h>
#include <unistd.h>

// Off by default: one line per request costs throughput. Enable with
// QT_LOGGING_RULES="mivora.server.request.info=true". Lines hold method, path, status and time,
// never headers, query values or bodies, so no token or password reaches a log.
Q_LOGGING_CATEGORY(lcRequest, "mivora.server.request", QtWarningMsg)
// libmicrohttpd's own messages (refused connections, time-outs), off by default.
Q_LOGGING_CATEGORY(lcHttp, "mivora.server.http", QtWarningMsg)

struct HttpServer::Exchange {
    MHD_Connection* connection = nullptr;
    QByteArray target; // the request target as sent, path and query
    QElapsedTimer timer;
    bool begun = false;
    bool dispatched = false;
    qint64 maxBodyBytes = 0; // the server's limit, or the route's own
    bool tooLarge = false;   // the body is over the limit and is being read only to be dropped
    qint64 bodyBytes = 0;    // received so far, kept or not
    Request request;
    Response response;
};

namespace {

struct HeaderScan {
    HeaderList headers;
    qint64 bytes = 0;
    int contentLengths = 0;
};

MHD_Result collectHeader(void* scan, MHD_ValueKind, const char* key, const char* value) {
    auto& s = *static_cast<HeaderScan*>(scan);
    const QByteArray name(key);
    const QByteArray text(value ? value : "");
    s.bytes += name.size() + text.size() + 4;
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
        ++s.contentLengths;
    s.headers.append({name, text});
    return MHD_YES;
}

bool isDecimal(const QByteArray& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QHostAddress peerOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info && info->client_addr ? QHostAddress(info->client_addr) : QHostAddress();
}

void logMessage(void*, const char* format, va_list arguments) {
    if (!lcHttp().isInfoEnabled())
        return;
    qCInfo(lcHttp).noquote() << QString::vasprintf(format, arguments).trimmed();
}

} // namespace

struct HttpCallbacks {
    static void* onUri(void*, const char* uri, MHD_Connection* connection) {
        auto* exchange = new HttpServer::Exchange;
        exchange->connection = connection;
        exchange->target = uri;
        exchange->timer.start();
        return exchange;
    }

    static MHD_Result onRequest(void* self, MHD_Connection*, const char*, const char* method, const char*,
                                const char* uploadData, size_t* uploadSize, void** context) {
        if (!*context)
            return MHD_NO; // every request passes onUri first; one that did not is dropped
        auto& server = *static_cast<HttpServer*>(self);
        auto& exchange = *static_cast<HttpServer::Exchange*>(*context);
        bool ok = true;
        if (!exchange.begun) {
            exchange.begun = true;
            exchange.request.method = methodFromName(method);
            ok = server.begin(exchange);
        } else if (*uploadSize > 0) {
            ok = server.receive(exchange, uploadData, *uploadSize);
            *uploadSize = 0;
        } else if (!exchange.dispatched) {
            ok = server.dispatch(exchange);
        } else {
            ok = server.answer(exchange, exchange.response, false);
        }
        return ok ? MHD_YES : MHD_NO;
    }

    static void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
        delete static_cast<HttpServer::Exchange*>(*context);
        *context = nullptr;
    }
};

HttpServer::HttpServer(const HttpLimits& limits, const QList<QHostAddress>& trustedProxies, WorkerPool& pool,
                       Handler handler)
    : m_limits(limits)
    , m_trustedProxies(trustedProxies)
    , m_pool(pool)
    , m_handler(std::move(handler)) {}

HttpServer::~HttpServer() {
    stop();
}

QString HttpServer::start(int listenFd, bool ipv6) {
    // Headers are parsed inside the connection's memory pool, so the pool bounds them; the
    // header limit itself is checked exactly once they are parsed.
    const size_t poolBytes = size_t(std::max<qint64>(32 * 1024, 2 * m_limits.maxHeaderBytes));
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (ipv6)
        flags |= MHD_USE_IPv6;
    m_daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &HttpCallbacks::onRequest, this, MHD_OPTION_LISTEN_SOCKET, listenFd,
        MHD_OPTION_CONNECTION_LIMIT, unsigned(m_limits.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(m_limits.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(m_limits.idleTimeoutSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT, poolBytes,
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_URI_LOG_CALLBACK, &HttpCallbacks::onUri, this,
        MHD_OPTION_NOTIFY_COMPLETED, &HttpCallbacks::onCompleted, this, MHD_OPTION_EXTERNAL_LOGGER,
        &logMessage, nullptr, MHD_OPTION_END);
    if (!m_daemon) {
        ::close(listenFd);
        return QStringLiteral("the HTTP layer failed to start");
    }
    return {};
}

void HttpServer::stop() {
    if (!m_daemon)
        return;
    const MHD_socket listening = MHD_quiesce_daemon(m_daemon);
    if (listening != MHD_INVALID_SOCKET)
        ::close(listening);
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        // Suspended connections must be resumed before the daemon stops.
        m_idle.wait(lock, [this] { return m_inWorkers == 0; });
    }
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
}

bool HttpServer::begin(Exchange& exchange) {
    HeaderScan scan;
    MHD_get_connection_values(exchange.connection, MHD_HEADER_KIND, &collectHeader, &scan);
    exchange.request.headers = std::move(scan.headers);
    Request& request = exchange.request;
    const QUrl url(QString::fromUtf8(exchange.target));
    request.path = url.path();
    request.query = QUrlQuery(url);
    exchange.maxBodyBytes = std::max(m_limits.maxBodyBytes, m_handler.bodyLimit(request).value_or(0));

    if (scan.bytes > m_limits.maxHeaderBytes)
        return answer(
            exchange,
            errorResponse(
                Status::RequestHeaderFieldsTooLarge,
                QStringLiteral("The headers are larger than %1 bytes").arg(m_limits.maxHeaderBytes)),
            true);
    const QByteArray length = request.header("Content-Length").trimmed();
    const bool chunked = !request.header("Transfer-Encoding").isEmpty();
    // A body whose length is given twice, or in two ways, or unreadably, could be framed
    // differently by a proxy in front: such a request is refused rather than guessed at.
    if (scan.contentLengths > 1 || (chunked && scan.contentLengths > 0) ||
        (scan.contentLengths == 1 && !isDecimal(length)) ||
        (chunked &&
         request.header("Transfer-Encoding").trimmed().compare("chunked", Qt::CaseInsensitive) != 0))
        return answer(exchange,
                      errorResponse(Status::BadRequest, QStringLiteral("Malformed request framing")), true);
    if (scan.contentLengths == 1 && (length.size() > 18 || length.toLongLong() > exchange.maxBodyBytes)) {
        // Closing on unread input makes the kernel reset the connection, and the client often
        // loses the answer with it. A modest excess is therefore read and dropped before the
        // 413; a large one is answered at once, and the rest is never read.
        // A client waiting for "100 Continue" has sent nothing yet and can be answered at once.
        const bool waitsToSend = request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
        if (waitsToSend || length.size() > 18 || length.toLongLong() > drainLimitBytes)
            return answer(exchange, bodyTooLarge(exchange), true);
        exchange.tooLarge = true;
    }
    return true;
}

bool HttpServer::receive(Exchange& exchange, const char* data, size_t size) {
    exchange.bodyBytes += qint64(size);
    if (exchange.bodyBytes > exchange.maxBodyBytes && !exchange.tooLarge) {
        // A chunked body, whose length was not announced, has just passed the limit.
        exchange.tooLarge = true;
        exchange.request.body.clear();
    }
    if (exchange.tooLarge)
        return exchange.bodyBytes <= drainLimitBytes; // past it the client is cut off
    exchange.request.body.append(data, qsizetype(size));
    return true;
}

Response HttpServer::bodyTooLarge(const Exchange& exchange) {
    return errorResponse(Status::PayloadTooLarge,
                         QStringLiteral("The body is larger than %1 bytes").arg(exchange.maxBodyBytes));
}

bool HttpServer::dispatch(Exchange& exchange) {
    if (exchange.tooLarge)
        return answer(exchange, bodyTooLarge(exchange), true);
    {
        const std::lock_guard lock(m_mutex);
        if (m_closing)
            return answer(exchange,
                          errorResponse(Status::ServiceUnavailable, QStringLiteral("The server is stopping")),
                          true);
        ++m_inWorkers;
    }
    exchange.dispatched = true;
    Request& request = exchange.request;
    request.peer = clientAddress(peerOf(exchange.connection), request.headers, m_trustedProxies);
    const Cost cost = m_handler.cost(request);
    MHD_suspend_connection(exchange.connection);
    m_pool.submit({[this, &exchange](Sql* sql) {
                       exchange.response = m_handler.respond(sql, exchange.request);
                       compressForClient(exchange.request, exchange.response);
                       MHD_resume_connection(exchange.connection);
                       const std::lock_guard lock(m_mutex);
                       if (--m_inWorkers == 0)
                           m_idle.notify_all();
                   },
                   cost});
    return true;
}

bool HttpServer::answer(Exchange& exchange, const Response& response, bool closeAfter) {
    const qsizetype query = exchange.target.indexOf('?');
    const QByteArray path = query < 0 ? exchange.target : exchange.target.left(query);
    qCInfo(lcRequest).noquote() << methodName(exchange.request.method) << escapedForLog(path)
                                << int(response.status) << exchange.timer.nsecsElapsed() / 1000 << "us";
    MHD_Response* reply = MHD_create_response_from_buffer(
        size_t(response.body.size()), const_cast<char*>(response.body.constData()), MHD_RESPMEM_MUST_COPY);
    if (!response.body.isEmpty())
        MHD_add_response_header(reply, "Content-Type", "application/json");
    for (const auto& [name, value] : response.headers)
        MHD_add_response_header(reply, name.constData(), value.constData());
    if (closeAfter)
        MHD_add_response_header(reply, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(exchange.connection, unsigned(response.status), reply);
    MHD_destroy_response(reply);
    return queued == MHD_YES;
}
