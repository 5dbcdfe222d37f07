#include "register_form.h"

#include "required_text.h"
#include "root/providers.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcRegister, "mivora.register")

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
    return {QStringLiteral("Ar"), QStringLiteral("€"),    QStringLiteral("$"),
            QStringLiteral("£"),  QStringLiteral("FCFA"), QStringLiteral("DH"),
            QStringLiteral("DA"), QStringLiteral("DT"),   QStringLiteral("¥")};
}

std::pair<QString, QString> RegisterForm::splitName(const QString& fullName) {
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

void RegisterForm::submit() {
    if (m_loading || !validate())
        return;
    setLoading(true);
    setError(QString());
    const auto [firstName, lastName] = splitName(m_fullName);
    createAccount(m_email.trimmed(), m_password.trimmed(), m_currency, firstName, lastName);
}

QCoro::Task<> RegisterForm::createAccount(QString email, QString password, QString currency,
                                          QString firstName, QString lastName) {
    // The screen, and this form with it, may close while the request runs.
    const QPointer<RegisterForm> self(this);
    Providers* providers = Providers::instance();
    try {
        co_await providers->authRepository().registerUser(email, password, currency, firstName, lastName);
        if (!self)
            co_return;
        providers->router()->go(QStringLiteral("/login"));
    } catch (const std::exception& failure) {
        // The user sees one sentence whatever went wrong; the cause goes to the developer log.
        qCInfo(lcRegister) << "Registration failed:" << failure.what();
        if (!self)
            co_return;
        setError(QStringLiteral("Registration failed. Please try again."));
    }
    if (self)
        setLoading(false);
}

void RegisterForm::setLoading(bool loading) {
    m_loading = loading;
    emit loadingChanged();
}

void RegisterForm::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
