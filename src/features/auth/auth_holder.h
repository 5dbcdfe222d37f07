#pragma once

#include "auth_repository.h"
#include "auth_state.h"
#include "session/token_storage.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Owns the authentication state: restores a stored token at start, signs in, refreshes the profile,
// signs out. Each change replaces the whole AuthState and emits changed().
class AuthHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")
    Q_PROPERTY(AuthState state READ state NOTIFY changed)

public:
    // Starts with the empty state; the owner schedules load().
    explicit AuthHolder(AuthRepository repository, QObject* parent = nullptr);

    const AuthState& state() const { return m_state; }
    // True once load() has read the stored token, or found none or failed to read it.
    bool isRestored() const { return m_restored; }

    // A stored, non-empty token signs the user in at once; the profile follows.
    QCoro::Task<> load();
    // Yields true or throws (HttpError, DecodeError, TokenStorage::Error); on a failure nothing is
    // stored and the state is unchanged. Yields false only when the holder went away before the
    // sign-in took effect; nothing more is done then.
    QCoro::Task<bool> login(QString username, QString password);
    // Never fails: a profile that cannot be fetched or decoded leaves the state as it is.
    QCoro::Task<> refreshMe();
    // Stores the user's new currency on the backend, then takes the user it sends back, so every
    // amount on screen follows. Throws (HttpError, DecodeError) and leaves the state as it is on a
    // failure.
    QCoro::Task<> changeCurrency(QString currency);
    // Creates an account on the backend, once per key; the state is not touched (the new user signs in
    // afterwards).
    QCoro::Task<> registerAccount(QString email, QString password, QString currency, QString firstName,
                                  QString lastName, QByteArray idempotencyKey);
    // Asks the backend to revoke the stored token (briefly; any failure is ignored, so signing out
    // works offline), then deletes the stored token and empties the state. Throws
    // TokenStorage::Error when the token cannot be deleted: the user then stays signed in.
    QCoro::Task<> logout();

signals:
    void changed();
    // load() has read the stored token: the state now says whether the user is signed in.
    void restored();

private:
    void replace(AuthState next);

    AuthRepository m_repository;
    TokenStorage m_tokens;
    AuthState m_state;
    bool m_restored = false;
};
