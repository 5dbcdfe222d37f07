#include "settings_form.h"

#include "app_color.h"
#include "core/avatar_address.h"
#include "core/remote_images.h"
#include "root/providers.h"
#include "state/error_text.h"

#include <QDate>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSettings, "mivora.settings")

namespace {
QString numberText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

// Only called on texts that passed timeoutMessage.
std::optional<int> timeoutValue(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toInt());
}
} // namespace

SettingsForm::SettingsForm(QObject* parent)
    : QObject(parent)
    , m_providers(Providers::instance()) {
    const AppPrefs& prefs = m_providers->prefs()->state();
    m_base = prefs.apiBaseUrlOverride.value_or(QString());
    m_tConn = numberText(prefs.apiTimeoutConnect);
    m_tRecv = numberText(prefs.apiTimeoutReceive);
    m_tSend = numberText(prefs.apiTimeoutSend);
    connect(m_providers->auth(), &AuthNotifier::changed, this, &SettingsForm::profileChanged);
}

std::optional<QString> SettingsForm::firstName() const {
    const auto& user = m_providers->auth()->state().user();
    return user ? std::optional(user->firstName()) : std::nullopt;
}

QString SettingsForm::displayName() const {
    const auto& user = m_providers->auth()->state().user();
    return user ? (user->firstName() + QLatin1Char(' ') + user->lastName()).trimmed() : QString();
}

QString SettingsForm::memberSince() const {
    return QStringLiteral("Inscrit en ") + QString::number(QDate::currentDate().year());
}

QString SettingsForm::currencyLine() const {
    const auto& user = m_providers->auth()->state().user();
    return (user ? user->currency() : QStringLiteral("Ar")) + QStringLiteral(" (Ariary Malgache)");
}

QString SettingsForm::avatarUrl() const {
    return RemoteImages::profileAvatarUrl(firstName());
}

QString SettingsForm::avatarInitials() const {
    return AvatarAddress::initials(firstName());
}

QVariantList SettingsForm::colors() {
    QVariantList list;
    for (const AppColor& colour : AppColor::choices())
        list.append(QVariant::fromValue(colour));
    return list;
}

bool SettingsForm::isCurrentColor(const QColor& swatch, const QColor& primary) {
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
    const bool valid = scheme.match(text).hasMatch() && QUrl(text, QUrl::StrictMode).isValid();
    return valid ? QString() : QStringLiteral("URL invalide");
}

QString SettingsForm::timeoutMessage(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool whole = false;
    const int seconds = trimmed.toInt(&whole);
    return whole && seconds >= 1 ? QString() : QStringLiteral("Nombre entier requis");
}

bool SettingsForm::validate() {
    m_baseMessage = addressMessage(m_base);
    m_tConnMessage = timeoutMessage(m_tConn);
    m_tRecvMessage = timeoutMessage(m_tRecv);
    m_tSendMessage = timeoutMessage(m_tSend);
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
        m_providers->prefs()->setApiBaseUrlOverride(base.isEmpty() ? std::nullopt : std::optional(base));
        m_providers->prefs()->setApiTimeouts(timeoutValue(m_tConn), timeoutValue(m_tRecv),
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
    try {
        m_providers->prefs()->setApiBaseUrlOverride(std::nullopt);
        m_providers->prefs()->setApiTimeouts(std::nullopt, std::nullopt, std::nullopt);
        setStatusMessage(QStringLiteral("Reset OK"));
    } catch (const std::exception& failure) {
        setStatusMessage(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}

void SettingsForm::logout() {
    signOut();
}

QCoro::Task<> SettingsForm::signOut() {
    // The redirect usually closes the settings as soon as the state is empty.
    const QPointer<SettingsForm> self(this);
    Providers* providers = m_providers;
    try {
        co_await providers->auth()->logout();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        qCWarning(lcSettings) << "Sign-out failed:" << text;
        if (self)
            emit notice(QStringLiteral("Erreur: ") + text);
        co_return;
    }
    if (self)
        providers->router()->go(QStringLiteral("/login"));
}

void SettingsForm::setStatusMessage(const QString& message) {
    m_statusMessage = message;
    emit statusMessageChanged();
}
