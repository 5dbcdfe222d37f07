#pragma once

#include "auth_holder.h"
#include "router/app_router.h"
#include "ui/create_key.h"
#include "ui/form_base.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <utility>

// The register screen's form: full name, e-mail, password and preferred currency, their messages after
// a submit attempt, the busy flag and the error of the last attempt. A success leads to "/login"
// without signing in.
class RegisterForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthHolder* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName NOTIFY fullNameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QStringList currencies READ currencies CONSTANT)
    Q_PROPERTY(QString fullNameMessage READ fullNameMessage NOTIFY validated)
    Q_PROPERTY(QString emailMessage READ emailMessage NOTIFY validated)
    Q_PROPERTY(QString passwordMessage READ passwordMessage NOTIFY validated)

public:
    using FormBase::FormBase;

    AuthHolder* auth() const { return m_auth; }
    void setAuth(AuthHolder* auth);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);

    QString fullName() const { return m_fullName; }
    void setFullName(const QString& fullName);
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString currency() const { return m_currency; }
    void setCurrency(const QString& currency);
    // The preferred currencies in menu order; each is sent as shown.
    static QStringList currencies();
    QString fullNameMessage() const { return m_fullNameMessage; }
    QString emailMessage() const { return m_emailMessage; }
    QString passwordMessage() const { return m_passwordMessage; }

    // First and last name of a full name: trimmed, cut at every single space (empty pieces between
    // adjacent spaces are kept), the first piece, then the others joined by one space.
    static std::pair<QString, QString> splitName(const QString& fullName);

    // Sets the message under each text field; true when all three pass.
    bool validate() override;

signals:
    void dependenciesChanged();
    void fullNameChanged();
    void emailChanged();
    void passwordChanged();
    void currencyChanged();
    void validated();

protected:
    // Creates the account with the trimmed e-mail and password and the split name.
    QCoro::Task<> action() override;
    // Back to the login screen, where the new user signs in.
    void onSuccess() override;
    // One sentence whatever went wrong; the cause goes to the developer log.
    QString failureText(const std::exception_ptr& failure) const override;

private:
    QPointer<AuthHolder> m_auth;
    QPointer<AppRouter> m_router;

    QString m_fullName;
    QString m_email;
    QString m_password;
    QString m_currency = QStringLiteral("Ar");
    QString m_fullNameMessage;
    QString m_emailMessage;
    QString m_passwordMessage;
    CreateKey m_createKey;
};
