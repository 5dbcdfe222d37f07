#include "login_form.h"

#include "required_text.h"
#include "root/providers.h"
#include "state/error_text.h"

#include <QPointer>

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
    m_emailMessage = requiredTextMessage(m_email);
    m_passwordMessage = requiredTextMessage(m_password);
    emit validated();
    return m_emailMessage.isEmpty() && m_passwordMessage.isEmpty();
}

void LoginForm::submit() {
    if (m_loading || !validate())
        return;
    setLoading(true);
    setError(QString());
    signIn(m_email.trimmed(), m_password.trimmed());
}

QCoro::Task<> LoginForm::signIn(QString email, QString password) {
    // The screen, and this form with it, may close while the sign-in runs.
    const QPointer<LoginForm> self(this);
    Providers* providers = Providers::instance();
    try {
        const bool signedIn = co_await providers->auth()->login(email, password);
        if (!self)
            co_return;
        if (signedIn)
            providers->router()->go(QStringLiteral("/"));
    } catch (...) {
        if (!self)
            co_return;
        setError(errorText(std::current_exception()));
    }
    if (self)
        setLoading(false);
}

void LoginForm::setLoading(bool loading) {
    m_loading = loading;
    emit loadingChanged();
}

void LoginForm::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
