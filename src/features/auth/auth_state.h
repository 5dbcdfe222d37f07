#pragma once

#include "records/user.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Who is signed in. Replaced as a whole on every change; the empty record means signed out.
class AuthState {
    Q_GADGET
    QML_VALUE_TYPE(authState)
    QML_UNCREATABLE("Published by the auth holder")
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated CONSTANT)
    Q_PROPERTY(bool premium READ premium CONSTANT)
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    // The default profile when there is none yet; check hasUser.
    Q_PROPERTY(User user READ userOrDefault CONSTANT)

public:
    AuthState() = default;
    AuthState(std::optional<QString> token, bool premium, std::optional<User> user);

    const std::optional<QString>& token() const { return m_token; }
    bool premium() const { return m_premium; }
    const std::optional<User>& user() const { return m_user; }
    bool hasUser() const { return m_user.has_value(); }
    User userOrDefault() const { return m_user.value_or(User()); }

    // A token that is present and not empty; the profile plays no part.
    bool isAuthenticated() const { return m_token && !m_token->isEmpty(); }

    // Each omitted field keeps its value, so no field can be cleared this way: an empty record does that.
    AuthState copyWith(std::optional<QString> token = std::nullopt,
                       std::optional<bool> premium = std::nullopt,
                       std::optional<User> user = std::nullopt) const;

private:
    std::optional<QString> m_token;
    bool m_premium = false;
    std::optional<User> m_user;
};
