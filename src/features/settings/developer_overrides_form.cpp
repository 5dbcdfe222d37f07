/*
 * Edits the backend address and the time-outs as text and hands them to the preferences as
 * optional values. setPrefs() fills the fields, validate() sets one message per field, and save()
 * passes on all four values in one call, only when every message is empty. An empty field stands
 * for no override in both directions. The outcome of save() and reset(), a caught exception
 * included, reaches the view through the status message.
 */
#include "developer_overrides_form.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
QString numberText(const std::optional<int>& value) {
    // The inverse of timeoutValue: 30 becomes "30" and back, and no value becomes an empty field.
    return value ? QString::number(*value) : QString();
}

// Only called on texts that passed timeoutMessage.
std::optional<int> timeoutValue(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toInt());
}
} // namespace

void DeveloperOverridesForm::setPrefs(PrefsHolder* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    // With null preferences the fields keep the text they had.
    if (m_prefs) {
        const AppPrefs& state = m_prefs->state();
        m_base = state.apiBaseUrlOverride.value_or(QString());
        m_tConn = numberText(state.apiTimeoutConnect);
        m_tRecv = numberText(state.apiTimeoutReceive);
        m_tSend = numberText(state.apiTimeoutSend);
        emit fieldsChanged();
    }
    emit dependenciesChanged();
}

void DeveloperOverridesForm::toggleDevMode() {
    m_devMode = !m_devMode;
    emit devModeChanged();
    emit notice(m_devMode ? QStringLiteral("Mode développeur activé")
                          : QStringLiteral("Mode développeur désactivé"));
}

QString DeveloperOverridesForm::addressMessage(const QString& text) {
    if (text.isEmpty())
        return {};
    // QUrl also accepts relative references, so the scheme is tested apart: "host/api" is a valid
    // QUrl but has no scheme and is refused.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const bool valid = scheme.match(text).hasMatch() && QUrl(text, QUrl::StrictMode).isValid();
    return valid ? QString() : QStringLiteral("URL invalide");
}

QString DeveloperOverridesForm::timeoutMessage(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool whole = false;
    // toInt clears the flag for "2.5" or a number too large for int; "0" parses but fails the
    // lower bound.
    const int seconds = trimmed.toInt(&whole);
    return whole && seconds >= 1 ? QString() : QStringLiteral("Nombre entier requis");
}

bool DeveloperOverridesForm::validate() {
    // All four checks run, with no stop at the first failure, so one attempt shows the message of
    // each wrong field.
    m_baseMessage = addressMessage(m_base);
    m_tConnMessage = timeoutMessage(m_tConn);
    m_tRecvMessage = timeoutMessage(m_tRecv);
    m_tSendMessage = timeoutMessage(m_tSend);
    emit validated();
    return m_baseMessage.isEmpty() && m_tConnMessage.isEmpty() && m_tRecvMessage.isEmpty() &&
           m_tSendMessage.isEmpty();
}

void DeveloperOverridesForm::save() {
    // Every field is checked before anything is stored, so a refused time-out cannot leave a new
    // address stored with the old time-outs.
    if (!validate())
        return;
    const QString base = m_base.trimmed();
    try {
        dependency(m_prefs).setApiOverrides(base.isEmpty() ? std::nullopt : std::optional(base),
                                            timeoutValue(m_tConn), timeoutValue(m_tRecv),
                                            timeoutValue(m_tSend));
        setStatusMessage(QStringLiteral("Saved OK"));
    } catch (const std::exception& failure) {
        setStatusMessage(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

void DeveloperOverridesForm::reset() {
    m_base.clear();
    m_tConn.clear();
    m_tRecv.clear();
    m_tSend.clear();
    emit fieldsChanged();
    // Cleared directly, with the same result as validate(), since an empty field passes both
    // checks.
    m_baseMessage.clear();
    m_tConnMessage.clear();
    m_tRecvMessage.clear();
    m_tSendMessage.clear();
    emit validated();
    try {
        dependency(m_prefs).setApiOverrides(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        setStatusMessage(QStringLiteral("Reset OK"));
    } catch (const std::exception& failure) {
        setStatusMessage(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

void DeveloperOverridesForm::setStatusMessage(const QString& message) {
    m_statusMessage = message;
    emit statusMessageChanged();
}
