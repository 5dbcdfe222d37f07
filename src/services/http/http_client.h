#pragma once

#include "http_error.h"
#include "http_request.h"
#include "http_response.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class SessionManager;
class TokenStorage;
struct AppPrefs;

struct HttpClientConfig {
    QString baseUrl;
    int connectTimeoutSeconds = 30;
    int receiveTimeoutSeconds = 30;
    int sendTimeoutSeconds = 30;

    // Overrides from the preferences, else the environment file. Throws DotEnv::Error when there is
    // no override and no API_BASE_URL.
    static HttpClientConfig fromPrefs(const AppPrefs& prefs);
};

// The configured backend client. Every call passes through, in order: the content-type hook, the
// auth hook (bearer token), the error hook (401 → token deleted, session expiry raised), the logging
// hook (development builds) and the retry hook (one silent repeat after a connection failure,
// connect time-out or receive time-out). A call yields a 2xx response or throws HttpError.
class HttpClient : public QObject {
    Q_OBJECT

public:
    HttpClient(HttpClientConfig config, SessionManager& sessions, QObject* parent = nullptr);

    const HttpClientConfig& config() const { return m_config; }

    QCoro::Task<HttpResponse> get(QString path, QueryParams query = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body, QueryParams query = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body, QueryParams query = {});
    QCoro::Task<HttpResponse> del(QString path, QueryParams query = {});
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // The address a request goes to: base + path, doubled slashes collapsed after "://", query appended.
    QUrl resolve(const QString& path, const QueryParams& query = {}) const;

private:
    HttpClientConfig m_config;
};
