#pragma once

#include "net/http_client_source.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <chrono>

// The account endpoints. Failures are the client's HttpError, unchanged; a reply of the wrong shape
// is a DecodeError.
class AuthRepository {
public:
    explicit AuthRepository(HttpClientSource clients);

    // POST "/auth/login" as a URL-encoded form; yields "access_token" of the reply.
    QCoro::Task<QString> login(QString username, QString password);
    // POST "/auth/register" under an Idempotency-Key; any success status will do, the reply is not
    // read. Does not sign in.
    QCoro::Task<> registerUser(QString email, QString password, QString currency, QString firstName,
                               QString lastName, QByteArray idempotencyKey);
    // GET "/auth/me"; the reply object, for User::fromJson.
    QCoro::Task<QJsonObject> me();
    // PATCH "/auth/me" with {"currency"}; the reply object (the user as stored now), for User::fromJson.
    QCoro::Task<QJsonObject> changeCurrency(QString currency);
    // POST "/auth/logout": the backend revokes the token the request carries (the stored one). Each
    // phase waits at most `revokeTimeout`, so a sign-out is not held up by an unreachable backend.
    QCoro::Task<> logout();

    static constexpr std::chrono::seconds revokeTimeout{3};

private:
    HttpClientSource m_clients;
};
