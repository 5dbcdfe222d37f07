#pragma once

#include "http_response.h"

#include <QString>
#include <exception>
#include <optional>

// The one error type of a failed backend call. text() is what screens show after "Erreur: ".
class HttpError : public std::exception {
public:
    enum class Kind {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancelled,
        ConnectionError,
        Unknown
    };

    HttpError(Kind kind, QString explanation, std::optional<HttpResponse> response = std::nullopt,
              QString inner = QString());

    Kind kind() const { return m_kind; }
    const QString& explanation() const { return m_explanation; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    // The lower-level error this one wraps, if any.
    const QString& inner() const { return m_inner; }

    // "HttpError [kind]: explanation", then "\nError: inner" when there is a wrapped error.
    QString text() const;
    static QString kindName(Kind kind);
    const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_explanation;
    std::optional<HttpResponse> m_response;
    QString m_inner;
    QByteArray m_what;
};
