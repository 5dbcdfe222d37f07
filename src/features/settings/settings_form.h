#pragma once

#include "core/app_prefs_notifier.h"
#include "features/auth/auth_notifier.h"
#include "state/dialog_host.h"
#include "state/form_base.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The settings screen's state and rules: the profile lines, the colour choices, the hidden developer
// section with its backend overrides, and the sign-out (the form's action: busy while it runs, its
// failure in `error`).
class SettingsForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppPrefsNotifier* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AuthNotifier* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(DialogHost* dialogs READ dialogs WRITE setDialogs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    Q_PROPERTY(QString memberSince READ memberSince CONSTANT)
    Q_PROPERTY(QString currencyLine READ currencyLine NOTIFY profileChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
    Q_PROPERTY(QString avatarInitials READ avatarInitials NOTIFY profileChanged)
    Q_PROPERTY(QVariantList colors READ colors CONSTANT)
    Q_PROPERTY(bool devMode READ devMode NOTIFY devModeChanged)
    Q_PROPERTY(QString base MEMBER m_base NOTIFY fieldsChanged)
    Q_PROPERTY(QString tConn MEMBER m_tConn NOTIFY fieldsChanged)
    Q_PROPERTY(QString tRecv MEMBER m_tRecv NOTIFY fieldsChanged)
    Q_PROPERTY(QString tSend MEMBER m_tSend NOTIFY fieldsChanged)
    Q_PROPERTY(QString baseMessage READ baseMessage NOTIFY validated)
    Q_PROPERTY(QString tConnMessage READ tConnMessage NOTIFY validated)
    Q_PROPERTY(QString tRecvMessage READ tRecvMessage NOTIFY validated)
    Q_PROPERTY(QString tSendMessage READ tSendMessage NOTIFY validated)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    using FormBase::FormBase;

    AppPrefsNotifier* prefs() const { return m_prefs; }
    // The four fields start from these preferences as they are now; later changes do not refill them.
    void setPrefs(AppPrefsNotifier* prefs);
    AuthNotifier* auth() const { return m_auth; }
    void setAuth(AuthNotifier* auth);
    DialogHost* dialogs() const { return m_dialogs; }
    void setDialogs(DialogHost* dialogs);

    // First and last name, trimmed at both ends.
    QString displayName() const;
    // "Inscrit en " and the current year.
    QString memberSince() const;
    // The user's currency, or "Ar" without a user, then " (Ariary Malgache)".
    QString currencyLine() const;
    // Empty when no avatar service is configured.
    QString avatarUrl() const;
    QString avatarInitials() const;
    static QVariantList colors();
    Q_INVOKABLE static bool isCurrentColor(const QColor& swatch, const QColor& primary);

    bool devMode() const { return m_devMode; }
    QString baseMessage() const { return m_baseMessage; }
    QString tConnMessage() const { return m_tConnMessage; }
    QString tRecvMessage() const { return m_tRecvMessage; }
    QString tSendMessage() const { return m_tSendMessage; }
    // Empty while there is nothing to show.
    QString statusMessage() const { return m_statusMessage; }

    // Shows or hides the developer section and tells which through notice().
    Q_INVOKABLE void toggleDevMode();
    // Sets the message under each developer field; true when all pass.
    Q_INVOKABLE bool validate() override;
    // Validates, then stores the address and the three time-outs together; stores nothing when a
    // field fails or a write fails.
    Q_INVOKABLE void save();
    // Empties the fields and removes the four overrides from the store.
    Q_INVOKABLE void reset();
    // Asks for confirmation, then signs out; the router's redirect then shows the login screen.
    Q_INVOKABLE void logout();
    // Stores the budget alerts switch; a failed write leaves it as it was and says so in notice().
    Q_INVOKABLE void setBudgetAlerts(bool on);

    // "URL invalide" unless the text is empty or a URI reference with a scheme; checked as typed.
    static QString addressMessage(const QString& text);
    // "Nombre entier requis" unless the trimmed text is empty or a whole number of at least 1.
    static QString timeoutMessage(const QString& text);

signals:
    void dependenciesChanged();
    void profileChanged();
    void devModeChanged();
    void fieldsChanged();
    void validated();
    void statusMessageChanged();
    // A transient notice for the user.
    void notice(const QString& text);

private:
    void setStatusMessage(const QString& message);
    std::optional<QString> firstName() const;
    const std::optional<User>& user() const;

    QPointer<AppPrefsNotifier> m_prefs;
    QPointer<AuthNotifier> m_auth;
    QPointer<DialogHost> m_dialogs;
    bool m_devMode = false;
    QString m_base;
    QString m_tConn;
    QString m_tRecv;
    QString m_tSend;
    QString m_baseMessage;
    QString m_tConnMessage;
    QString m_tRecvMessage;
    QString m_tSendMessage;
    QString m_statusMessage;
};
