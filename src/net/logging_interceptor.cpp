/*
 * Turns a request, its response or its error into one multi-line debug message in the HTTP trace
 * category. The three hooks keep no state: each checks whether tracing is on, builds its text with
 * the file-local helpers and logs it in a single call. Header values pass through headerLine, and
 * bodies through maskedForm or maskedJson, which put *** in place of the values they treat as
 * secret. onError appends the same response block as onResponse when the server answered.
 */
#include "logging_interceptor.h"

#include "http_log.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
#ifdef MIVORA_DEV_BUILD
constexpr bool tracing = true;
#else
constexpr bool tracing = false;
#endif

QString headerLine(const QByteArray& name, const QByteArray& value) {
    // HTTP header names ignore case, so "authorization" has to be masked just like
    // "Authorization".
    const bool secret = name.compare("Authorization", Qt::CaseInsensitive) == 0;
    // Both texts go into one arg() call, so a "%2" inside a header's name is not taken for a
    // placeholder.
    return QStringLiteral(" %1: %2\n")
        .arg(QString::fromLatin1(name), secret ? QStringLiteral("***") : QString::fromUtf8(value));
}

// Passwords and issued tokens travel in bodies (login form, register, login reply): never trace them.
bool isSecretField(const QString& name) {
    return name == QLatin1String("password") || name == QLatin1String("access_token");
}

QString maskedJson(const QByteArray& json) {
    // Works on the raw text, so a body that is not valid JSON can still be traced. The `\\.`
    // branch consumes an escaped character together with its backslash, so an escaped quote does
    // not end the match early: {"password":"a\"b"} becomes {"password":"***"}.
    static const QRegularExpression secretMember(
        QStringLiteral(R"re(("(?:password|access_token)"\s*:\s*)"(?:[^"\\]|\\.)*")re"));
    return QString::fromUtf8(json).replace(secretMember, QStringLiteral(R"(\1"***")"));
}

QString maskedForm(const QueryParams& fields) {
    QStringList pairs;
    for (const auto& [name, value] : fields) {
        // The real value of a secret field is never handed to urlEncode. Each pair is encoded on
        // its own so that the mask can be appended right behind it, unencoded.
        const bool secret = isSecretField(name);
        pairs << QString::fromUtf8(urlEncode({{name, secret ? QString() : value}})) +
                     (secret ? QStringLiteral("***") : QString());
    }
    return pairs.join(u'&');
}

QString describeResponse(const HttpResponse& response, const QUrl& url) {
    QString text = QStringLiteral("uri: %1\nstatusCode: %2\n").arg(url.toString()).arg(response.status);
    if (!response.statusText.isEmpty())
        text += QStringLiteral("statusMessage: %1\n").arg(response.statusText);
    // Printed only when the reply came from another address than the one asked, which means
    // redirects were followed.
    if (response.url.isValid() && response.url != url)
        text += QStringLiteral("redirects: %1\n").arg(response.url.toString());
    text += QStringLiteral("headers:\n");
    for (const auto& [name, value] : response.headers)
        text += headerLine(name, value);
    text += QStringLiteral("body:\n") + maskedJson(response.rawBody);
    return text;
}
} // namespace

void LoggingInterceptor::onRequest(const HttpRequest& request, const QUrl& url,
                                   const HttpTimeouts& timeouts) const {
    // Checked before any text is built, so a call costs next to nothing while tracing is off.
    if (!tracing || !lcHttpTrace().isDebugEnabled())
        return;
    QString text = QStringLiteral("*** Request ***\nuri: %1\nmethod: %2\nresponseType: json\n"
                                  "followRedirects: same or safer scheme\npersistentConnection: true\n"
                                  "connectTimeout: %3 s\nsendTimeout: %4 s\nreceiveTimeout: %5 s\n")
                       .arg(url.toString(), QString::fromLatin1(request.method))
                       .arg(timeouts.connect.count())
                       .arg(timeouts.send.count())
                       .arg(timeouts.receive.count());
    // A repeat sent by RetryInterceptor can be told from the first attempt here by its "__retry"
    // entry.
    text +=
        QStringLiteral("extra: %1\nheaders:\n")
            .arg(QString::fromUtf8(QJsonDocument::fromVariant(request.extra).toJson(QJsonDocument::Compact)));
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it)
        text += headerLine(it.key(), it.value());
    text += QStringLiteral("body:\n") + (request.body.kind == HttpBody::Kind::Form
                                             ? maskedForm(request.body.form)
                                             : maskedJson(request.body.json));
    // Without noquote() QDebug would put the text in quotes and escape its line breaks.
    qCDebug(lcHttpTrace).noquote() << text;
}

void LoggingInterceptor::onResponse(const HttpResponse& response, const QUrl& url) const {
    if (!tracing || !lcHttpTrace().isDebugEnabled())
        return;
    const QString text = QStringLiteral("*** Response ***\n") + describeResponse(response, url);
    qCDebug(lcHttpTrace).noquote() << text;
}

void LoggingInterceptor::onError(const HttpError& error, const QUrl& url) const {
    if (!tracing || !lcHttpTrace().isDebugEnabled())
        return;
    QString text = QStringLiteral("*** Error ***\nuri: %1\n%2").arg(url.toString(), error.text());
    if (error.response())
        text += QStringLiteral("\n") + describeResponse(*error.response(), url);
    qCDebug(lcHttpTrace).noquote() << text;
}
