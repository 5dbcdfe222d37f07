#pragma once

#include "auth_interceptor.h"
#include "error_interceptor.h"
#include "http_error.h"
#include "http_request.h"
#include "http_response.h"
#include "http_transport.h"
#include "local_server_keeper.h"
#include "logging_interceptor.h"
#include "retry_interceptor.h"
#include "session/token_storage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class AppPrefs;

struct HttpClientConfig {
    QString baseUrl;
    // Whole seconds; zero or negative means no time-out.
    int connectTimeoutSeconds = 30;
    int receiveTimeoutSeconds = 30;
    int sendTimeoutSeconds = 30;
    // When set, the base address is known only once a local server runs: every call waits for it
    // here instead of using baseUrl. It throws HttpError when the server cannot run.
    std::function<QCoro::Task<QString>()> baseUrlSource = {};

    // Overrides from the preferences, else the environment file. Throws DotEnv::Error when there is
    // no override and no API_BASE_URL. When the address is the app's own local server, calls go to
    // the server `localServer` keeps running.
    static HttpClientConfig fromPrefs(const AppPrefs& prefs, QPointer<LocalServerKeeper> localServer = {});

    // True when there is no address override and the environment file names the local server's
    // default address: the app runs that server itself. An explicit address is never started.
    static bool usesLocalServer(const AppPrefs& prefs);

    HttpTimeouts timeouts() const;
};

// The configured backend client. Every call passes through, in order: the content-type hook, the
// auth hook (bearer token), the error hook (401 → token deleted, sessionExpired() emitted), the
// logging hook (development builds) and the retry hook (one silent repeat after a connection
// failure, connect time-out or receive time-out). A call yields a 2xx response or throws HttpError
// (TokenStorage::Error when the token cannot be read, in which case nothing is sent).
//
// Lifetime: a client only exists shared, and every call holds it until the call ends, so the
// network access manager and the reply a call waits on outlive the wait. What the client reports to
// the rest of the application goes out as a signal, never through a reference, so an answer that
// lands after the receiver is gone reaches nobody. An owner that goes away while calls are under way
// closes the client: the calls end at once as cancelled, and the callers' frames, each guarded
// against its own object being gone, unwind without sending anything more.
class HttpClient : public QObject, public std::enable_shared_from_this<HttpClient> {
    Q_OBJECT

public:
    // A client that is deleted from the event loop once its last holder lets go.
    static std::shared_ptr<HttpClient> create(HttpClientConfig config);

    const HttpClientConfig& config() const { return m_config; }

    QCoro::Task<HttpResponse> get(QString path, QueryParams query = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body, QueryParams query = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body, QueryParams query = {});
    QCoro::Task<HttpResponse> del(QString path, QueryParams query = {});
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // The address a request goes to: base + path, doubled slashes collapsed after "://", query
    // appended, dot segments resolved. An absolute http(s) path is used without the base.
    QUrl resolve(const QString& path, const QueryParams& query = {}) const;

public slots:
    // Ends every call under way as cancelled and refuses later ones without sending them.
    void close();

signals:
    // A call was answered 401: the backend no longer accepts the token, which is already deleted
    // from the store. Emitted before the call's caller sees the error.
    void sessionExpired();

private:
    explicit HttpClient(HttpClientConfig config);
    static QUrl resolveAgainst(const QString& base, const QString& path, const QueryParams& query);

    HttpClientConfig m_config;
    TokenStorage m_tokens;
    HttpTransport m_transport;
    AuthInterceptor m_auth;
    ErrorInterceptor m_errors;
    LoggingInterceptor m_logging;
    RetryInterceptor m_retry;
};
