/*
 * Collects the fields of a new account, checks the three typed texts and sends the account to the
 * auth holder. The currency is not checked, as it starts at "Ar". action() derives everything it
 * sends from the fields at that moment, onSuccess() moves to the login route, and failureText()
 * logs the cause while showing a fixed sentence.
 */
#include "register_form.h"

#include "format/currencies.h"
#include "required_text.h"
#include "ui/error_text.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegister, "mivora.register")

void RegisterForm::setAuth(AuthHolder* auth) {
    if (auth == m_auth)
        return;
    m_auth = auth;
    emit dependenciesChanged();
}

void RegisterForm::setRouter(AppRouter* router) {
    if (router == m_router)
        return;
    m_router = router;
    emit dependenciesChanged();
}

void RegisterForm::setFullName(const QString& fullName) {
    if (fullName == m_fullName)
        return;
    m_fullName = fullName;
    emit fullNameChanged();
}

void RegisterForm::setEmail(const QString& email) {
    if (email == m_email)
        return;
    m_email = email;
    emit emailChanged();
}

void RegisterForm::setPassword(const QString& password) {
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void RegisterForm::setCurrency(const QString& currency) {
    if (currency == m_currency)
        return;
    m_currency = currency;
    emit currencyChanged();
}

QStringList RegisterForm::currencies() {
    return Currencies::choices();
}

std::pair<QString, QString> RegisterForm::splitName(const QString& fullName) {
    // Splitting keeps empty pieces, so there is at least one piece and constFirst() is valid even
    // for an empty name. "Ana Maria Ruiz" gives "Ana" and "Maria Ruiz"; with two spaces after
    // "Ana" the second part keeps a leading space.
    const QStringList pieces = fullName.trimmed().split(QLatin1Char(' '));
    return {pieces.constFirst(), pieces.mid(1).join(QLatin1Char(' '))};
}

bool RegisterForm::validate() {
    m_fullNameMessage = requiredTextMessage(m_fullName);
    m_emailMessage = requiredTextMessage(m_email);
    m_passwordMessage = requiredTextMessage(m_password);
    emit validated();
    return m_fullNameMessage.isEmpty() && m_emailMessage.isEmpty() && m_passwordMessage.isEmpty();
}

QCoro::Task<> RegisterForm::action() {
    AuthHolder& auth = dependency(m_auth);
    const std::pair<QString, QString> name = splitName(m_fullName);
    const QString email = m_email.trimmed();
    const QString password = m_password.trimmed();
    // The key is built from the same trimmed and split values that are sent, so a new field in the
    // request belongs in this list too.
    const QByteArray key = m_createKey.forValues({email, password, m_currency, name.first, name.second});
    co_await auth.registerAccount(email, password, m_currency, name.first, name.second, key);
}

void RegisterForm::onSuccess() {
    // The router is held weakly and may be gone by now; the account exists all the same and only
    // the move is skipped.
    if (m_router)
        m_router->go(QStringLiteral("/login"));
}

QString RegisterForm::failureText(const std::exception_ptr& failure) const {
    qCInfo(lcRegister).noquote() << "Registration failed:" << errorText(failure);
    return QStringLiteral("Registration failed. Please try again.");
}
