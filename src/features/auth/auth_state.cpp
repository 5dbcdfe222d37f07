/*
 * Builds each new state from the current one, so a change to one field carries the others over.
 */
#include "auth_state.h"

AuthState::AuthState(std::optional<QString> token, bool premium, std::optional<User> user)
    : m_token(std::move(token))
    , m_premium(premium)
    , m_user(std::move(user)) {}

AuthState AuthState::copyWith(std::optional<QString> token, std::optional<bool> premium,
                              std::optional<User> user) const {
    // Only std::nullopt keeps the old value: an empty token text or a premium of false counts as
    // given and replaces it.
    return AuthState(token ? std::move(token) : m_token, premium.value_or(m_premium),
                     user ? std::move(user) : m_user);
}
