/*
 * Holds what the user types on the login screen, checks it and hands it to the auth holder. The
 * setters emit only on a real change, validate() refreshes both messages under one signal, and
 * action() signs in with trimmed copies, leaving the typed texts as they are.
 */
#include "login_form.h"

#include "required_text.h"
#include "ui/error_text.h"

void LoginForm::setAuth(AuthHolder* auth) {
    if (auth == m_auth)
        return;
    m_auth = auth;
    emit authChanged();
}

void LoginForm::setEmail(const QString& email) {
    if (email == m_email)
        return;
    m_email = email;
    emit emailChanged();
}

void LoginForm::setPassword(const QString& password) {
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

bool LoginForm::validate() {
    // Both messages are set before the signal and the result, so an empty e-mail does not hide an
    // empty password.
    m_emailMessage = requiredTextMessage(m_email);
    m_passwordMessage = requiredTextMessage(m_password);
    emit validated();
    return m_emailMessage.isEmpty() && m_passwordMessage.isEmpty();
}

QCoro::Task<> LoginForm::action() {
    AuthHolder& auth = dependency(m_auth);
    co_await auth.login(m_email.trimmed(), m_password.trimmed());
}

QString LoginForm::failureText(const std::exception_ptr& failure) const {
    return errorText(failure);
}
