/*
 * Derives the currency, name and initials to display from the user in the auth state. The static
 * rules work on an optional user, so code without a profile object can share them; the members
 * apply them to the current user. Nothing is cached here: each read goes back to the auth state.
 */
#include "user_profile.h"

#include <QStringList>

UserProfile::UserProfile(AuthHolder& auth, QObject* parent)
    : QObject(parent)
    , m_auth(auth) {
    // Forwarding the signal is enough to refresh every property, since the getters hold no copy.
    // The auth holder is kept by reference and must outlive this object.
    connect(&m_auth, &AuthHolder::changed, this, &UserProfile::changed);
}

QString UserProfile::currencyOf(const std::optional<User>& user) {
    return user && !user->currency().isEmpty() ? user->currency() : QStringLiteral("Ar");
}

QString UserProfile::currencyOf(const UserProfile* profile) {
    return profile ? profile->currency() : currencyOf(std::nullopt);
}

QString UserProfile::displayNameOf(const std::optional<User>& user) {
    QStringList parts;
    if (user) {
        // Empty names are dropped before the join, so a user with only a last name gets no leading
        // space.
        for (const QString& part : {user->firstName(), user->lastName()}) {
            if (!part.isEmpty())
                parts << part;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString UserProfile::initialsOf(const std::optional<User>& user) {
    QString letters;
    if (user) {
        letters += user->firstName().left(1);
        letters += user->lastName().left(1);
    }
    // The fallback covers both a missing user and a user whose two names are empty.
    return letters.isEmpty() ? QStringLiteral("U") : letters.toUpper();
}

const std::optional<User>& UserProfile::user() const {
    return m_auth.state().user();
}

std::optional<QString> UserProfile::firstName() const {
    return user() ? std::optional(user()->firstName()) : std::nullopt;
}

QVariant UserProfile::firstNameValue() const {
    // An invalid QVariant reaches QML as undefined, which keeps "no user" apart from a user with
    // an empty first name.
    return user() ? QVariant(user()->firstName()) : QVariant();
}
