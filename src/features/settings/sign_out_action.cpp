/*
 * Runs a sign-out behind a confirmation dialog. action() hands both dependencies to a free
 * coroutine, which works on its own weak pointers and not on the action's members once it is
 * suspended.
 */
#include "sign_out_action.h"

namespace {
// Holds its objects weakly: the settings may close, and the application end, while it waits.
QCoro::Task<> confirmedSignOut(QPointer<DialogHost> dialogs, QPointer<AuthHolder> auth) {
    const bool confirmed = co_await dialogs->confirm(
        QStringLiteral("Déconnexion"), QStringLiteral("Voulez-vous vraiment vous déconnecter ?"),
        QStringLiteral("Déconnexion"), DialogHost::Tone::Destructive);
    // `auth` is tested again because the holder may be destroyed while the dialog is open.
    if (confirmed && auth)
        co_await auth->logout();
}
} // namespace

void SignOutAction::setAuth(AuthHolder* auth) {
    if (auth == m_auth)
        return;
    m_auth = auth;
    emit dependenciesChanged();
}

void SignOutAction::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

QCoro::Task<> SignOutAction::action() {
    dependency(m_dialogs);
    dependency(m_auth);
    return confirmedSignOut(m_dialogs, m_auth);
}
