/*
 * Sends the account requests and checks the shape of the replies that are read, keeping nothing
 * about the session itself. Each method takes a client from the source before its first co_await
 * and holds it in the coroutine's frame, so the client lives until the reply is in. Arguments are
 * taken by value for the same reason. No member is touched after a wait, so a call under way does
 * not depend on the repository still being there.
 */
#include "auth_repository.h"

#include "net/http_client.h"
#include "net/record_requests.h"
#include "json/decode_error.h"
#include "json/json_body_writer.h"

AuthRepository::AuthRepository(HttpClientSource clients)
    : m_clients(std::move(clients)) {}

QCoro::Task<QString> AuthRepository::login(QString username, QString password) {
    const std::shared_ptr<HttpClient> client = m_clients();
    // Built apart from the co_await: GCC 12 miscompiles braced lists of QStrings inside one.
    QueryParams form;
    form.append({QStringLiteral("username"), username});
    form.append({QStringLiteral("password"), password});
    const HttpResponse response =
        co_await client->post(QStringLiteral("/auth/login"), HttpBody::fromForm(form));
    const QJsonValue token = response.body.toObject().value(QStringLiteral("access_token"));
    // A reply that is not an object and one whose token is missing or not text end in the same
    // error; toObject() merely yields an empty object for the former.
    if (!response.body.isObject() || !token.isString())
        throw DecodeError(QStringLiteral("The login reply has no \"access_token\" text"));
    co_return token.toString();
}

QCoro::Task<> AuthRepository::registerUser(QString email, QString password, QString currency,
                                           QString firstName, QString lastName, QByteArray idempotencyKey) {
    const std::shared_ptr<HttpClient> client = m_clients();
    const QByteArray body = JsonBodyWriter()
                                .add(QStringLiteral("email"), email)
                                .add(QStringLiteral("password"), password)
                                .add(QStringLiteral("first_name"), firstName)
                                .add(QStringLiteral("last_name"), lastName)
                                .add(QStringLiteral("currency"), currency)
                                .bytes();
    // The key comes from the caller, who alone knows whether a second call repeats the same
    // sign-up or starts another. The reply is dropped, but a failure of the request still reaches
    // the caller as an exception.
    co_await client->send(
        createRequest(QStringLiteral("/auth/register"), HttpBody::fromJsonBytes(body), idempotencyKey));
}

QCoro::Task<QJsonObject> AuthRepository::me() {
    const std::shared_ptr<HttpClient> client = m_clients();
    const HttpResponse response = co_await client->get(QStringLiteral("/auth/me"));
    // Without this check toObject() would turn any other reply into an empty object, which would
    // pass for a profile with no fields.
    if (!response.body.isObject())
        throw DecodeError(QStringLiteral("The profile reply is not an object"));
    co_return response.body.toObject();
}

QCoro::Task<QJsonObject> AuthRepository::changeCurrency(QString currency) {
    const std::shared_ptr<HttpClient> client = m_clients();
    HttpRequest request;
    request.method = "PATCH";
    request.path = QStringLiteral("/auth/me");
    // Carries the one field to change, as a PATCH does; the full user comes back in the reply.
    request.body = HttpBody::fromJson(QJsonObject{{QStringLiteral("currency"), currency}});
    const HttpResponse response = co_await client->send(std::move(request));
    if (!response.body.isObject())
        throw DecodeError(QStringLiteral("The profile reply is not an object"));
    co_return response.body.toObject();
}

QCoro::Task<> AuthRepository::logout() {
    const std::shared_ptr<HttpClient> client = m_clients();
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/auth/logout");
    // The cap is set on this request alone; the other calls here leave the timeout untouched.
    request.timeoutCap = revokeTimeout;
    // Must go out before the stored token is deleted, the order AuthHolder::logout follows,
    // because the backend revokes the token that the request carries.
    co_await client->send(std::move(request));
}
