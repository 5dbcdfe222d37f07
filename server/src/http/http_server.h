#pragma once

#include "http_limits.h"
#include "router.h"
#include "worker_pool.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP layer: GNU libmicrohttpd reads and parses requests on its own thread, within the
// limits given, and hands each complete request to the worker pool. The connection is
// suspended meanwhile, so a slow handler holds up no other client; the worker resumes it with
// the response. One request is served at a time per connection, and nothing more is read from
// a client until it has taken its reply, so unsent output stays within one response.
class HttpServer {
public:
    struct Handler {
        // Runs on the HTTP thread, so it must be quick: what does this request cost?
        std::function<Cost(const Request&)> cost;
        // Runs on the HTTP thread as soon as the headers are in: the body limit of the request's route
        // when it has one of its own. The request has its method, path, query and headers.
        std::function<std::optional<qint64>(const Request&)> bodyLimit;
        // Runs on a worker; never throws.
        std::function<Response(Sql*, Request&)> respond;
    };

    // Requests from `trustedProxies` are taken to come from the client their proxy names.
    HttpServer(const HttpLimits& limits, const QList<QHostAddress>& trustedProxies, WorkerPool& pool,
               Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves the listening socket `listenFd`, which it then owns. Returns an error text, or an
    // empty text once requests are being served.
    QString start(int listenFd, bool ipv6);
    // Stops accepting, lets the requests in the workers finish, then closes every connection.
    void stop();

private:
    // libmicrohttpd's callbacks, which reach the members below.
    friend struct HttpCallbacks;
    struct Exchange;

    bool begin(Exchange& exchange);
    bool receive(Exchange& exchange, const char* data, size_t size);
    bool dispatch(Exchange& exchange);
    bool answer(Exchange& exchange, const Response& response, bool closeAfter);
    static Response bodyTooLarge(const Exchange& exchange);

    // How much of a body over the limit is still read, and dropped, to answer it cleanly.
    static constexpr qint64 drainLimitBytes = 1024 * 1024;

    const HttpLimits m_limits;
    const QList<QHostAddress> m_trustedProxies;
    WorkerPool& m_pool;
    Handler m_handler;
    MHD_Daemon* m_daemon = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_inWorkers = 0;
    bool m_closing = false;
};
