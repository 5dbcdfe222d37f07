#pragma once

#include "auth_holder.h"
#include "ui/form_base.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The login screen's form: the typed e-mail and password and their messages after a submit attempt.
// A success changes the auth state, and the router's redirect then leaves the login screen.
class LoginForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthHolder* auth READ auth WRITE setAuth NOTIFY authChanged REQUIRED)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString emailMessage READ emailMessage NOTIFY validated)
    Q_PROPERTY(QString passwordMessage READ passwordMessage NOTIFY validated)

public:
    using FormBase::FormBase;

    AuthHolder* auth() const { return m_auth; }
    void setAuth(AuthHolder* auth);
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString emailMessage() const { return m_emailMessage; }
    QString passwordMessage() const { return m_passwordMessage; }

    // Sets the message under each field; true when both pass.
    bool validate() override;

signals:
    void authChanged();
    void emailChanged();
    void passwordChanged();
    void validated();

protected:
    // Signs in with the trimmed texts.
    QCoro::Task<> action() override;
    // The failure's own text, unchanged: the screen adds no wording of its own.
    QString failureText(const std::exception_ptr& failure) const override;

private:
    QPointer<AuthHolder> m_auth;
    QString m_email;
    QString m_password;
    QString m_emailMessage;
    QString m_passwordMessage;
};
