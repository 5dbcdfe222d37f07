#pragma once

#include "features/auth/auth_holder.h"
#include "ui/dialog_host.h"
#include "ui/form_base.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// "Se déconnecter": asks for confirmation, then signs out; the router's redirect then shows the
// login screen. Busy while it runs, its failure in `error`.
class SignOutAction : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthHolder* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)

public:
    using FormBase::FormBase;

    AuthHolder* auth() const { return m_auth; }
    void setAuth(AuthHolder* auth);
    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);

signals:
    void dependenciesChanged();

protected:
    QCoro::Task<> action() override;

private:
    QPointer<AuthHolder> m_auth;
    QPointer<DialogHost> m_dialogs;
};
