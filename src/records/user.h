#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The signed-in user's profile, as decoded from "/auth/me".
class User {
    Q_GADGET
    QML_VALUE_TYPE(user)
    QML_UNCREATABLE("Decoded from the profile reply")
    Q_PROPERTY(QString firstName READ firstName CONSTANT)
    Q_PROPERTY(QString lastName READ lastName CONSTANT)
    Q_PROPERTY(QString subscriptionType READ subscriptionType CONSTANT)
    Q_PROPERTY(QString currency READ currency CONSTANT)

public:
    User() = default;
    User(QString firstName, QString lastName, QString subscriptionType, QString currency);

    // Absent members take their defaults ("", "", "free", "Ar"). "id" must be an integer and "email" a
    // text when present; their values are not kept. Throws DecodeError on a wrong type.
    static User fromJson(const QJsonObject& json);

    const QString& firstName() const { return m_firstName; }
    const QString& lastName() const { return m_lastName; }
    const QString& subscriptionType() const { return m_subscriptionType; }
    const QString& currency() const { return m_currency; }

private:
    QString m_firstName;
    QString m_lastName;
    QString m_subscriptionType = QStringLiteral("free");
    QString m_currency = QStringLiteral("Ar");
};
