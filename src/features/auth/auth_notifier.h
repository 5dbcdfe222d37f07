#pragma once

#include "auth_model.h"
#include "auth_repository.h"
#include "services/storage/token_storage.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Owns the authentication state: restores a stored token at start, signs in, refreshes the profile,
// signs out. Each change replaces the whole AuthModel and emits changed().
class AuthNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by Providers")
    Q_PROPERTY(AuthModel state READ state NOTIFY changed)

public:
    // Starts with the empty state; the owner schedules load().
    explicit AuthNotifier(AuthRepository repository, QObject* parent = nullptr);

    const AuthModel& state() const { return m_state; }
    // True once load() has read the stored token, or found none or failed to read it.
    bool isRestored() const { return m_restored; }

    // A stored, non-empty token signs the user in at once; the profile follows.
    QCoro::Task<> load();
    // Yields true or throws (HttpError, DecodeError, TokenStorage::Error); on a failure nothing is
    // stored and the state is unchanged.
    QCoro::Task<bool> login(QString username, QString password);
    // Never fails: a profile that cannot be fetched or decoded leaves the state as it is.
    QCoro::Task<> refreshMe();
    // Creates an account on the backend; the state is not touched (the new user signs in afterwards).
    QCoro::Task<> registerAccount(QString email, QString password, QString currency, QString firstName,
                                  QString lastName);
    // Deletes the stored token, then empties the state. Throws TokenStorage::Error, state unchanged.
    QCoro::Task<> logout();

signals:
    void changed();
    // load() has read the stored token: the state now says whether the user is signed in.
    void restored();

private:
    void replace(AuthModel next);

    AuthRepository m_repository;
    TokenStorage m_tokens;
    AuthModel m_state;
    bool m_restored = false;
};
