#include "auth_notifier.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "mivora.auth")

AuthNotifier::AuthNotifier(AuthRepository repository, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository)) {}

QCoro::Task<> AuthNotifier::load() {
    std::optional<QString> token;
    try {
        token = co_await m_tokens.readToken();
    } catch (const TokenStorage::Error& error) {
        // The user stays signed out and signs in again.
        qCWarning(lcAuth) << "The stored token could not be read:" << error.what();
    }
    const bool signedIn = token && !token->isEmpty();
    if (signedIn)
        replace(m_state.copyWith(*token));
    m_restored = true;
    emit restored();
    if (signedIn)
        co_await refreshMe();
}

QCoro::Task<bool> AuthNotifier::login(QString username, QString password) {
    const QString token = co_await m_repository.login(username, password);
    co_await m_tokens.saveToken(token);
    replace(m_state.copyWith(token));
    co_await refreshMe();
    co_return true;
}

QCoro::Task<> AuthNotifier::refreshMe() {
    // A profile belongs to the sign-in it was asked for: if a logout (or another sign-in) replaced the
    // token meanwhile, it must not bring the old profile back.
    const std::optional<QString> askedFor = m_state.token();
    try {
        const User user = User::fromJson(co_await m_repository.me());
        if (m_state.token() != askedFor)
            co_return;
        replace(m_state.copyWith(std::nullopt, user.subscriptionType() != QLatin1String("free"), user));
    } catch (const std::exception& error) {
        // The profile is optional: a signed-in user without one sees the screens' fallbacks.
        qCDebug(lcAuth) << "The profile could not be refreshed:" << error.what();
    }
}

QCoro::Task<> AuthNotifier::registerAccount(QString email, QString password, QString currency,
                                            QString firstName, QString lastName) {
    return m_repository.registerUser(email, password, currency, firstName, lastName);
}

QCoro::Task<> AuthNotifier::logout() {
    co_await m_tokens.deleteToken();
    replace(AuthModel());
}

void AuthNotifier::replace(AuthModel next) {
    m_state = std::move(next);
    emit changed();
}
