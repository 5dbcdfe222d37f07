#pragma once

#include "auth_holder.h"
#include "records/user.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the screens show of the signed-in user, each rule in one place: the currency amounts are
// written in, the name and the initials. Follows the auth state; `changed` after every replacement.
class UserProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    // Undefined while no profile is loaded.
    Q_PROPERTY(QVariant firstName READ firstNameValue NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)

public:
    explicit UserProfile(AuthHolder& auth, QObject* parent = nullptr);

    // The user's currency text; "Ar" without a profile or when the profile holds none.
    static QString currencyOf(const std::optional<User>& user);
    // The same for a view model whose profile may not be set.
    static QString currencyOf(const UserProfile* profile);
    // First and last name joined by one space, empty ones left out; empty without a profile.
    static QString displayNameOf(const std::optional<User>& user);
    // The first letter of the first name, then of the last name, upper-cased; "U" when both are empty.
    static QString initialsOf(const std::optional<User>& user);

    const std::optional<User>& user() const;
    bool hasUser() const { return user().has_value(); }
    std::optional<QString> firstName() const;
    QString currency() const { return currencyOf(user()); }
    QString displayName() const { return displayNameOf(user()); }
    QString initials() const { return initialsOf(user()); }

signals:
    void changed();

private:
    QVariant firstNameValue() const;

    AuthHolder& m_auth;
};
