#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <utility>

// The register screen's form: full name, e-mail, password and preferred currency, their messages after
// a submit attempt, the busy flag and the error of the last attempt. A success leads to "/login"
// without signing in.
class RegisterForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName NOTIFY fullNameChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(QStringList currencies READ currencies CONSTANT)
    Q_PROPERTY(QString fullNameMessage READ fullNameMessage NOTIFY validated)
    Q_PROPERTY(QString emailMessage READ emailMessage NOTIFY validated)
    Q_PROPERTY(QString passwordMessage READ passwordMessage NOTIFY validated)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using QObject::QObject;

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
    bool loading() const { return m_loading; }
    // Empty while there is nothing to show.
    QString error() const { return m_error; }

    // First and last name of a full name: trimmed, cut at every single space (empty pieces between
    // adjacent spaces are kept), the first piece, then the others joined by one space.
    static std::pair<QString, QString> splitName(const QString& fullName);

    // Sets the message under each text field; true when all three pass.
    Q_INVOKABLE bool validate();
    // Validates, then creates the account. Does nothing while a registration runs.
    Q_INVOKABLE void submit();

signals:
    void fullNameChanged();
    void emailChanged();
    void passwordChanged();
    void currencyChanged();
    void validated();
    void loadingChanged();
    void errorChanged();

private:
    QCoro::Task<> createAccount(QString email, QString password, QString currency, QString firstName,
                                QString lastName);
    void setLoading(bool loading);
    void setError(const QString& error);

    QString m_fullName;
    QString m_email;
    QString m_password;
    QString m_currency = QStringLiteral("Ar");
    QString m_fullNameMessage;
    QString m_emailMessage;
    QString m_passwordMessage;
    bool m_loading = false;
    QString m_error;
};
