/*
 * Builds the one error type of backend calls and its readable text. The text is composed once, in
 * the constructor, and kept as UTF-8 for what().
 */
#include "http_error.h"

// m_what is built by text(), which reads the other members, so it has to stay the last one
// declared.
HttpError::HttpError(Kind kind, QString explanation, std::optional<HttpResponse> response, QString inner)
    : m_kind(kind)
    , m_explanation(std::move(explanation))
    , m_response(std::move(response))
    , m_inner(std::move(inner))
    , m_what(text().toUtf8()) {}

QString HttpError::kindName(Kind kind) {
    switch (kind) {
    case Kind::ConnectionTimeout:
        return QStringLiteral("connection timeout");
    case Kind::SendTimeout:
        return QStringLiteral("send timeout");
    case Kind::ReceiveTimeout:
        return QStringLiteral("receive timeout");
    case Kind::BadCertificate:
        return QStringLiteral("bad certificate");
    case Kind::BadResponse:
        return QStringLiteral("bad response");
    case Kind::Cancelled:
        return QStringLiteral("request cancelled");
    case Kind::ConnectionError:
        return QStringLiteral("connection error");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString HttpError::text() const {
    // Both values go into one arg() call, so a "%1" inside the explanation is left as it is.
    QString result = QStringLiteral("HttpError [%1]: %2").arg(kindName(m_kind), m_explanation);
    if (!m_inner.isEmpty())
        result += QStringLiteral("\nError: ") + m_inner;
    return result;
}

const char* HttpError::what() const noexcept {
    // The pointer stays valid as long as this error object does.
    return m_what.constData();
}
