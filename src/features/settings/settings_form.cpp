/*
 * Joins three sources for the settings screen: the signed-in user, the stored preferences and the
 * dialogs. The profile lines are computed on each read from the user held by the auth notifier,
 * whose changes are forwarded as profileChanged. The developer fields are instead a copy, filled
 * by setPrefs() and written back by save() or reset(). Failures take different ways out: those of
 * save() and reset() go to the status message, those of setBudgetAlerts() to notice(), and the
 * sign-out runs through the form's run().
 */
#include "settings_form.h"

#include "app_color.h"
#include "core/remote_images.h"
#include "features/auth/user_profile.h"

#include <QDate>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSettings, "mivora.settings")

namespace {
QString numberText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// Only called on texts that passed timeoutMessage.
std::optional<int> timeoutValue(const QString& text) {
    // Trims as timeoutMessage does, so " 30 " passes there and gives 30 here.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toInt());
}
} // namespace

void SettingsForm::setPrefs(AppPrefsNotifier* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    // Null preferences leave the fields as they are; only dependenciesChanged is emitted.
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

void SettingsForm::setAuth(AuthNotifier* auth) {
    if (auth == m_auth)
        return;
    // Without this, a replaced notifier would go on refreshing the profile. The null arguments
    // match every signal of the old notifier and every slot of this form.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (m_auth)
        connect(m_auth, &AuthNotifier::changed, this, &SettingsForm::profileChanged);
    emit dependenciesChanged();
    // The profile lines depend on the notifier, so they must be read again after a swap, even
    // before it reports a change of its own.
    emit profileChanged();
}

void SettingsForm::setDialogs(DialogHost* dialogs) {
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    emit dependenciesChanged();
}

const std::optional<User>& SettingsForm::user() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no notifier.
    static const std::optional<User> none;
    return m_auth ? m_auth->state().user() : none;
}

std::optional<QString> SettingsForm::firstName() const {
    return user() ? std::optional(user()->firstName()) : std::nullopt;
}

QString SettingsForm::displayName() const {
    return UserProfile::displayNameOf(user());
}

QString SettingsForm::memberSince() const {
    return QStringLiteral("Inscrit en ") + QString::number(QDate::currentDate().year());
}

QString SettingsForm::currencyLine() const {
    return UserProfile::currencyOf(user()) + QStringLiteral(" (Ariary Malgache)");
}

QString SettingsForm::avatarUrl() const {
    return RemoteImages::profileAvatarUrl(firstName());
}

QString SettingsForm::avatarInitials() const {
    return UserProfile::initialsOf(user());
}

QVariantList SettingsForm::colors() {
    QVariantList list;
    for (const AppColor& colour : AppColor::choices())
        list.append(QVariant::fromValue(colour));
    return list;
}

bool SettingsForm::isCurrentColor(const QColor& swatch, const QColor& primary) {
    // Compares 8-bit channels and alpha, so two equal colours match even when they were built in
    // different colour models.
    return swatch.rgba() == primary.rgba();
}

void SettingsForm::toggleDevMode() {
    m_devMode = !m_devMode;
    emit devModeChanged();
    emit notice(m_devMode ? QStringLiteral("Mode développeur activé")
                          : QStringLiteral("Mode développeur désactivé"));
}

QString SettingsForm::addressMessage(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // Both tests are needed: QUrl accepts a relative reference such as "host/api", and the pattern
    // looks only at the start of the text.
    const bool valid = scheme.match(text).hasMatch() && QUrl(text, QUrl::StrictMode).isValid();
    return valid ? QString() : QStringLiteral("URL invalide");
}

QString SettingsForm::timeoutMessage(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool whole = false;
    const int seconds = trimmed.toInt(&whole);
    // "15" passes; "0" and "-3" fail the bound, and "1.5" or 2147483648, one above the largest
    // int, fail the parse.
    return whole && seconds >= 1 ? QString() : QStringLiteral("Nombre entier requis");
}

bool SettingsForm::validate() {
    m_baseMessage = addressMessage(m_base);
    m_tConnMessage = timeoutMessage(m_tConn);
    m_tRecvMessage = timeoutMessage(m_tRecv);
    m_tSendMessage = timeoutMessage(m_tSend);
    // One signal serves all four messages, so it comes after the last of them is set.
    emit validated();
    return m_baseMessage.isEmpty() && m_tConnMessage.isEmpty() && m_tRecvMessage.isEmpty() &&
           m_tSendMessage.isEmpty();
}

void SettingsForm::save() {
    // Every field is checked before anything is stored, so a refused time-out cannot leave a new
    // address stored with the old time-outs.
    if (!validate())
        return;
    const QString base = m_base.trimmed();
    try {
        // An empty field is passed as no value, just as reset() does for all four, so clearing one
        // field and saving drops that override alone.
        dependency(m_prefs).setApiOverrides(base.isEmpty() ? std::nullopt : std::optional(base),
                                            timeoutValue(m_tConn), timeoutValue(m_tRecv),
                                            timeoutValue(m_tSend));
        setStatusMessage(QStringLiteral("Saved OK"));
    } catch (const std::exception& failure) {
        setStatusMessage(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

void SettingsForm::reset() {
    m_base.clear();
    m_tConn.clear();
    m_tRecv.clear();
    m_tSend.clear();
    emit fieldsChanged();
    m_baseMessage.clear();
    m_tConnMessage.clear();
    m_tRecvMessage.clear();
    m_tSendMessage.clear();
    emit validated();
    // The fields and messages are already empty at this point; the status message tells whether
    // the store accepted the removal.
    try {
        dependency(m_prefs).setApiOverrides(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        setStatusMessage(QStringLiteral("Reset OK"));
    } catch (const std::exception& failure) {
        setStatusMessage(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

namespace {
// Holds its objects weakly: the settings may close, and the application end, while it waits.
QCoro::Task<> confirmedSignOut(QPointer<DialogHost> dialogs, QPointer<AuthNotifier> auth) {
    // A QCoro task runs at once up to its first wait, so dialogs is used here before anything can
    // destroy it, provided the caller has checked it.
    const bool confirmed = co_await dialogs->confirm(
        QStringLiteral("Déconnexion"), QStringLiteral("Voulez-vous vraiment vous déconnecter ?"),
        QStringLiteral("Déconnexion"), DialogHost::Tone::Destructive);
    // The notifier may have been destroyed while the dialog was open, so it is tested again after
    // the wait.
    if (confirmed && auth)
        co_await auth->logout();
}
} // namespace

void SettingsForm::logout() {
    // The lambda is not a coroutine itself. It returns the task of a free function whose
    // parameters are copied into the coroutine, so nothing that waits depends on the captured
    // this.
    run(
        [this] {
            // Both results are dropped; the calls come first because confirmedSignOut uses dialogs
            // without testing it.
            dependency(m_dialogs);
            dependency(m_auth);
            return confirmedSignOut(m_dialogs, m_auth);
        },
        {});
}

void SettingsForm::setBudgetAlerts(bool on) {
    try {
        // Exceptions are caught here because QML can call this method directly, and Qt does not
        // support exceptions passing through its event handling.
        dependency(m_prefs).setBudgetAlerts(on);
    } catch (const std::exception& failure) {
        emit notice(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

void SettingsForm::setStatusMessage(const QString& message) {
    m_statusMessage = message;
    emit statusMessageChanged();
}
