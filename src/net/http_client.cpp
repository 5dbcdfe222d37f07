/*
 * Builds a client's settings from the preferences and runs its backend calls. The four verb
 * methods only fill in an HttpRequest; send does the work in a coroutine: headers, token, base
 * address, exchange and, on failure, the error, logging and retry hooks. The base address is
 * settled anew for each call, because the port of a local server is known only once that server
 * runs. The auth and error hooks work on the same token store.
 */
#include "http_client.h"

#include "env/app_env.h"
#include "env/dot_env.h"
#include "local_server.h"
#include "prefs/app_prefs.h"

#include <QRegularExpression>

namespace {
// An override stored as an empty string counts as none.
bool hasAddressOverride(const AppPrefs& prefs) {
    return prefs.apiBaseUrlOverride && !prefs.apiBaseUrlOverride->isEmpty();
}
} // namespace

HttpClientConfig HttpClientConfig::fromPrefs(const AppPrefs& prefs, QPointer<LocalServerKeeper> localServer) {
    HttpClientConfig config;
    config.baseUrl = hasAddressOverride(prefs) ? *prefs.apiBaseUrlOverride : AppEnv::apiBaseUrl();
    if (localServer && usesLocalServer(prefs)) {
        // Both captures are copies: the client outlives this function's locals and may outlive the
        // keeper. The lambda is not a coroutine itself; it hands its captures to baseUrl by value,
        // so the waiting frame never refers back to the lambda.
        config.baseUrlSource = [localServer, configured = config.baseUrl] {
            return LocalServerKeeper::baseUrl(localServer, configured);
        };
    }
    // Only a missing preference falls back to the environment: a stored 0 is kept and turns that
    // time-out off.
    config.connectTimeoutSeconds = prefs.apiTimeoutConnect.value_or(AppEnv::apiTimeoutConnectSeconds());
    config.receiveTimeoutSeconds = prefs.apiTimeoutReceive.value_or(AppEnv::apiTimeoutReceiveSeconds());
    config.sendTimeoutSeconds = prefs.apiTimeoutSend.value_or(AppEnv::apiTimeoutSendSeconds());
    return config;
}

bool HttpClientConfig::usesLocalServer(const AppPrefs& prefs) {
    if (hasAddressOverride(prefs) || !DotEnv::isLoaded())
        return false;
    const std::optional<QString> address = DotEnv::get(QStringLiteral("API_BASE_URL"));
    return address && LocalServer::isAddressOf(QUrl(*address));
}

HttpTimeouts HttpClientConfig::timeouts() const {
    // Positional: connect, send, receive. A swapped pair would still compile.
    return {std::chrono::seconds(connectTimeoutSeconds), std::chrono::seconds(sendTimeoutSeconds),
            std::chrono::seconds(receiveTimeoutSeconds)};
}

// The transport takes its time-outs from m_config because the parameter has been moved from by
// then; this relies on m_config being declared first. m_tokens likewise has to stay ahead of the
// two hooks that receive it.
HttpClient::HttpClient(HttpClientConfig config)
    : m_config(std::move(config))
    , m_transport(m_config.timeouts())
    , m_auth(m_tokens)
    , m_errors(m_tokens)
    , m_retry(*this) {}

std::shared_ptr<HttpClient> HttpClient::create(HttpClientConfig config) {
    // Deleting from the event loop: the last holder may be a call that resumes inside a reply's signal.
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(config)),
                                       [](HttpClient* client) { client->deleteLater(); });
}

void HttpClient::close() {
    m_transport.close();
}

namespace {
HttpRequest makeRequest(QByteArray method, QString path, QueryParams query, HttpBody body = {}) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    return request;
}
} // namespace

QCoro::Task<HttpResponse> HttpClient::get(QString path, QueryParams query) {
    return send(makeRequest("GET", std::move(path), std::move(query)));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, HttpBody body, QueryParams query) {
    return send(makeRequest("POST", std::move(path), std::move(query), std::move(body)));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, HttpBody body, QueryParams query) {
    return send(makeRequest("PUT", std::move(path), std::move(query), std::move(body)));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, QueryParams query) {
    return send(makeRequest("DELETE", std::move(path), std::move(query)));
}

QUrl HttpClient::resolve(const QString& path, const QueryParams& query) const {
    return resolveAgainst(m_config.baseUrl, path, query);
}

// Joins base and path as plain text: a base ending in "/api/" and the path "/transactions/" first
// give "/api//transactions/", then "/api/transactions/" once the slashes are collapsed.
QUrl HttpClient::resolveAgainst(const QString& base, const QString& path, const QueryParams& query) {
    static const QRegularExpression absolute(QStringLiteral("^https?:"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doubledSlashes(QStringLiteral("/{2,}"));
    QString address = path;
    if (!absolute.match(path).hasMatch()) {
        address = base + path;
        const qsizetype afterScheme = address.indexOf(QStringLiteral("://"));
        // The search for doubled slashes starts three characters on, after "://", or the scheme
        // would lose one of its own.
        if (afterScheme >= 0)
            address =
                address.left(afterScheme + 3) + address.mid(afterScheme + 3).replace(doubledSlashes, "/");
    }
    // The path may already carry a query: "/a?x=1" with y=2 becomes "/a?x=1&y=2".
    if (!query.isEmpty())
        address += (address.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(urlEncode(query));
    return QUrl(address).adjusted(QUrl::NormalizePathSegments);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    // The frame resumes inside this client's members after every wait, so it holds the client.
    const std::shared_ptr<HttpClient> keepAlive = shared_from_this();

    if (request.body.kind != HttpBody::Kind::None) {
        // A content type set by the call wins over the one implied by the body.
        const QString contentType = !request.contentType.isEmpty() ? request.contentType
                                    : request.body.kind == HttpBody::Kind::Form
                                        ? QStringLiteral("application/x-www-form-urlencoded")
                                        : QStringLiteral("application/json");
        request.headers.insert("Content-Type", contentType.toUtf8());
    }
    request = co_await m_auth.onRequest(std::move(request));

    // Not a conditional expression: GCC 12 destroys the awaited value inside one too early.
    QString base = m_config.baseUrl;
    // This wait is outside the try block, so an HttpError from a server that cannot run goes
    // straight to the caller, without the error, logging or retry hooks.
    if (m_config.baseUrlSource)
        base = co_await m_config.baseUrlSource();
    const QUrl url = resolveAgainst(base, request.path, request.query);
    m_logging.onRequest(request, url, m_transport.timeoutsFor(request));
    std::optional<HttpError> failure;
    try {
        HttpResponse response = co_await m_transport.exchange(request, url);
        m_logging.onResponse(response, url);
        co_return response;
    } catch (const HttpError& error) {
        // C++ forbids co_await inside a catch handler, so the error is copied out and handled
        // below.
        failure = error;
    }
    if (co_await m_errors.onError(*failure))
        emit sessionExpired();
    m_logging.onError(*failure, url);
    // The request is moved only here, after its last use: exchange and the logging hook took it by
    // reference.
    co_return co_await m_retry.onError(std::move(request), std::move(*failure));
}
