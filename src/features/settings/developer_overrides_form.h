#pragma once

#include "prefs/prefs_holder.h"
#include "ui/form_base.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The hidden developer section of the settings: shown by a long press on the version line, it
// overrides the backend address and the three network time-outs.
class DeveloperOverridesForm : public FormBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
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

    PrefsHolder* prefs() const { return m_prefs; }
    // The four fields start from these preferences as they are now; later changes do not refill them.
    void setPrefs(PrefsHolder* prefs);

    bool devMode() const { return m_devMode; }
    QString baseMessage() const { return m_baseMessage; }
    QString tConnMessage() const { return m_tConnMessage; }
    QString tRecvMessage() const { return m_tRecvMessage; }
    QString tSendMessage() const { return m_tSendMessage; }
    // Empty while there is nothing to show.
    QString statusMessage() const { return m_statusMessage; }

    // Shows or hides the section and tells which through notice().
    Q_INVOKABLE void toggleDevMode();
    // Sets the message under each field; true when all pass.
    Q_INVOKABLE bool validate() override;
    // Validates, then stores the address and the three time-outs together; stores nothing when a
    // field fails or a write fails.
    Q_INVOKABLE void save();
    // Empties the fields and removes the four overrides from the store.
    Q_INVOKABLE void reset();

    // "URL invalide" unless the text is empty or a URI reference with a scheme; checked as typed.
    static QString addressMessage(const QString& text);
    // "Nombre entier requis" unless the trimmed text is empty or a whole number of at least 1.
    static QString timeoutMessage(const QString& text);

signals:
    void dependenciesChanged();
    void devModeChanged();
    void fieldsChanged();
    void validated();
    void statusMessageChanged();
    // A transient notice for the user.
    void notice(const QString& text);

private:
    void setStatusMessage(const QString& message);

    QPointer<PrefsHolder> m_prefs;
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
