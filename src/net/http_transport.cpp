/*
 * Sends one HttpRequest and turns the finished reply into an HttpResponse or an HttpError.
 * exchange judges the reply in a fixed order: expired time-out, failed transfer, unreadable JSON
 * in a 2xx answer, then the status itself; the helpers above it each settle one of these questions
 * or word its message. close sets a flag that exchange checks before it sends anything.
 */
#include "http_transport.h"

#include "http_error.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>
#include <memory>

namespace {
// Deletion waits for the event loop because exchange may resume, and even finish, inside a signal
// of this very reply.
struct LaterDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

bool declaresJson(const QByteArray& contentType) {
    // Parameters and case are dropped first: "Application/JSON; charset=utf-8" is compared as
    // "application/json". The suffix test accepts types such as "application/problem+json". A
    // missing header gives an empty type, which is not JSON.
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

// Empty text decodes to null; any JSON value, scalars included, is accepted at the top level.
QJsonValue decodeJson(const QByteArray& bytes, QJsonParseError& error) {
    if (bytes.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    // The brackets make any value a legal document: 12 is parsed as [12] and taken out again. They
    // would also let "1,2" through as two elements, so a size other than one is turned into a
    // parse error.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1) {
        if (error.error == QJsonParseError::NoError)
            error.error = QJsonParseError::GarbageAtEnd;
        return QJsonValue(QJsonValue::Undefined);
    }
    return wrapped.array().first();
}

HttpResponse readResponse(QNetworkReply& reply) {
    HttpResponse response;
    response.url = reply.url();
    // toInt() would give 0 for a missing status; exchange calls this only after it has seen that
    // there is one.
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.statusText = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.headers = reply.rawHeaderPairs();
    response.rawBody = reply.readAll();
    return response;
}

// Sorts transfer errors by what the caller can tell the user. Codes without a case of their own,
// NoError on a reply without a status included, become Unknown.
HttpError::Kind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    // Qt itself resends a request whose connection closed before any answer a couple of times
    // (a pooled connection may have gone stale); this error means those resends failed too.
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpError::Kind::ConnectionError;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Kind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return HttpError::Kind::Cancelled;
    default:
        return HttpError::Kind::Unknown;
    }
}

QString explain(HttpError::Kind kind) {
    switch (kind) {
    case HttpError::Kind::ConnectionError:
        return QStringLiteral("The connection to the server failed.");
    case HttpError::Kind::BadCertificate:
        return QStringLiteral("The server's certificate was not accepted.");
    case HttpError::Kind::Cancelled:
        return QStringLiteral("The request was cancelled.");
    default:
        return QStringLiteral("The request failed.");
    }
}

QString explainTimeout(HttpError::Kind kind, std::chrono::seconds limit) {
    const qint64 seconds = limit.count();
    switch (kind) {
    case HttpError::Kind::ConnectionTimeout:
        return QStringLiteral("The connection to the server was not established within %1 s.").arg(seconds);
    case HttpError::Kind::SendTimeout:
        return QStringLiteral("The request body made no progress for %1 s.").arg(seconds);
    // Stands for ReceiveTimeout.
    default:
        return QStringLiteral("The response made no progress for %1 s.").arg(seconds);
    }
}

// Status-derived reply errors (content, protocol, server) leave the decision to the status itself;
// anything below them is a failure of the transfer.
bool transferFailed(QNetworkReply::NetworkError error) {
    // Relies on the numeric order of Qt's error codes, where network and proxy errors come before
    // the content ones. A 404 arrives as ContentNotFoundError, which lies above the limit, so its
    // status and body are still read.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}
} // namespace

HttpTransport::HttpTransport(HttpTimeouts timeouts)
    : m_timeouts(timeouts) {}

// send logs these values and exchange enforces them, both through this function, so the log shows
// the limits actually used.
HttpTimeouts HttpTransport::timeoutsFor(const HttpRequest& request) const {
    return request.timeoutCap ? m_timeouts.cappedAt(*request.timeoutCap) : m_timeouts;
}

void HttpTransport::close() {
    // Set before the aborts, so that a call which resumes because of one and tries to send again
    // is already refused.
    m_closed = true;
    // A reply that already finished ignores the abort: its caller gets the answer that came.
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        reply->abort();
}

// Both parameters are references held across a wait: the caller has to keep the request and the
// address alive until the task ends, as HttpClient::send does in its own frame.
QCoro::Task<HttpResponse> HttpTransport::exchange(const HttpRequest& request, const QUrl& url) {
    if (m_closed)
        throw HttpError(HttpError::Kind::Cancelled, explain(HttpError::Kind::Cancelled));
    QNetworkRequest outgoing(url);
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        outgoing.setRawHeader(it.key(), it.value());

    const bool hasBody = request.body.kind != HttpBody::Kind::None;
    const QByteArray payload =
        request.body.kind == HttpBody::Kind::Form ? urlEncode(request.body.form) : request.body.json;
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(
        hasBody ? m_network.sendCustomRequest(outgoing, request.method, payload)
                : m_network.sendCustomRequest(outgoing, request.method));
    // Declared after the reply, hence destroyed before the reply is released.
    const ReplyDeadlines deadlines(reply.get(), timeoutsFor(request), hasBody);
    co_await qCoro(reply.get()).waitForFinished();

    // Asked before the reply's own error: an aborted reply reports OperationCanceledError, so a
    // time-out that ends in an abort would otherwise come out as Cancelled.
    if (const auto timeout = deadlines.expired())
        throw HttpError(*timeout, explainTimeout(*timeout, deadlines.limitOf(*timeout)));
    const QNetworkReply::NetworkError error = reply->error();
    const bool hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A status alone is not enough: when the connection breaks in the middle of a 200 answer, the
    // partial body is dropped and the call fails as a transfer error.
    if (!hasStatus || transferFailed(error)) {
        const HttpError::Kind kind = kindOf(error);
        throw HttpError(kind, explain(kind), std::nullopt, reply->errorString());
    }

    HttpResponse response = readResponse(*reply);
    const bool success = response.status >= 200 && response.status <= 299;
    if (declaresJson(reply->rawHeader("Content-Type"))) {
        QJsonParseError parseError;
        response.body = decodeJson(response.rawBody, parseError);
        // A failed status is reported as such even when its body is not JSON.
        if (success && parseError.error != QJsonParseError::NoError)
            throw HttpError(HttpError::Kind::Unknown, QStringLiteral("The response is not valid JSON."),
                            std::move(response), parseError.errorString());
    }
    if (!success) {
        // Reads "The server answered with status 404 (Not Found)." in the end; the part in
        // parentheses is left out when the server sent no reason phrase.
        QString explanation = QStringLiteral("The server answered with status %1").arg(response.status);
        if (!response.statusText.isEmpty())
            explanation += QStringLiteral(" (%1)").arg(response.statusText);
        // The whole response goes along, so the caller can still read the server's own error body.
        throw HttpError(HttpError::Kind::BadResponse, explanation + u'.', std::move(response));
    }
    co_return response;
}
