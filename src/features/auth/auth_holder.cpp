#include "auth_holder.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAuth, "mivora.auth")

AuthHolder::AuthHolder(AuthRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository)) {}

// Every wait below may outlast the holder (the root goes at shutdown while calls are under way), so
// after each one nothing of it is touched unless `self` says it is still here.

QCoro::Task<> AuthHolder::load() {
    const QPointer<AuthHolder> self(this);
    std::optional<QString> token;
    try {
        token = co_await m_tokens.readToken();
    } catch (const TokenStorage::Error& error) {
        // The user stays signed out and signs in again.
        qCWarning(lcAuth) << "The stored token could not be read:" << error.what();
    }
    if (!self)
        co_return;
    const bool signedIn = token && !token->isEmpty();
    if (signedIn)
        replace(m_state.copyWith(*token));
    m_restored = true;
    emit restored();
    if (signedIn && self)
        co_await refreshMe();
}

QCoro::Task<bool> AuthHolder::login(QString username, QString password) {
    const QPointer<AuthHolder> self(this);
    const QString token = co_await m_repository.login(username, password);
    if (!self)
        co_return false;
    co_await m_tokens.saveToken(token);
    if (!self)
        co_return false;
    replace(m_state.copyWith(token));
    co_await refreshMe();
    co_return true;
}

QCoro::Task<> AuthHolder::refreshMe() {
    const QPointer<AuthHolder> self(this);
    // A profile belongs to the sign-in it was asked for: if a logout (or another sign-in) replaced the
    // token meanwhile, it must not bring the old profile back.
    const std::optional<QString> askedFor = m_state.token();
    try {
        const User user = User::fromJson(co_await m_repository.me());
        if (!self || m_state.token() != askedFor)
            co_return;
        replace(m_state.copyWith(std::nullopt, user.subscriptionType() != QLatin1String("free"), user));
    } catch (const std::exception& error) {
        // The profile is optional: a signed-in user without one sees the screens' fallbacks.
        qCDebug(lcAuth) << "The profile could not be refreshed:" << error.what();
    }
}

QCoro::Task<> AuthHolder::changeCurrency(QString currency) {
    const QPointer<AuthHolder> self(this);
    const std::optional<QString> askedFor = m_state.token();
    const User user = User::fromJson(co_await m_repository.changeCurrency(currency));
    if (!self || m_state.token() != askedFor)
        co_return;
    replace(m_state.copyWith(std::nullopt, user.subscriptionType() != QLatin1String("free"), user));
}

QCoro::Task<> AuthHolder::registerAccount(QString email, QString password, QString currency,
                                          QString firstName, QString lastName, QByteArray idempotencyKey) {
    return m_repository.registerUser(email, password, currency, firstName, lastName, idempotencyKey);
}

QCoro::Task<> AuthHolder::logout() {
    const QPointer<AuthHolder> self(this);
    try {
        // Only a stored token is worth revoking. After a 401 the store is already empty, and asking
        // again would be answered 401, expire the session once more and start another logout.
        const std::optional<QString> stored = co_await m_tokens.readToken();
        if (self && stored && !stored->isEmpty())
            co_await m_repository.logout();
    } catch (const std::exception& error) {
        // Signing out must work offline: whatever the backend did, the local sign-out goes on.
        qCInfo(lcAuth) << "The token could not be revoked:" << error.what();
    }
    if (!self)
        co_return;
    co_await m_tokens.deleteToken();
    if (self)
        replace(AuthState());
}

void AuthHolder::replace(AuthState next) {
    m_state = std::move(next);
    emit changed();
}
