#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The login screen's form: the typed e-mail and password, their messages after a submit attempt, the
// busy flag and the error of the last attempt. A success leads to "/".
class LoginForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString emailMessage READ emailMessage NOTIFY validated)
    Q_PROPERTY(QString passwordMessage READ passwordMessage NOTIFY validated)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using QObject::QObject;

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString emailMessage() const { return m_emailMessage; }
    QString passwordMessage() const { return m_passwordMessage; }
    bool loading() const { return m_loading; }
    // Empty while there is nothing to show.
    QString error() const { return m_error; }

    // Sets the message under each field; true when both pass.
    Q_INVOKABLE bool validate();
    // Validates, then signs in with the trimmed texts. Does nothing while a sign-in runs.
    Q_INVOKABLE void submit();

signals:
    void emailChanged();
    void passwordChanged();
    void validated();
    void loadingChanged();
    void errorChanged();

private:
    QCoro::Task<> signIn(QString email, QString password);
    void setLoading(bool loading);
    void setError(const QString& error);

    QString m_email;
    QString m_password;
    QString m_emailMessage;
    QString m_passwordMessage;
    bool m_loading = false;
    QString m_error;
};
