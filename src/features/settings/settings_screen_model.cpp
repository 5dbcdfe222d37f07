#include "settings_screen_model.h"

#include "app_color.h"
#include "core/currencies.h"
#include "core/remote_images.h"
#include "features/auth/user_profile.h"
#include "mivora_version.h"
#include "state/dependency_slot.h"
#include "state/error_text.h"

#include <QDate>

void SettingsScreenModel::setPrefs(AppPrefsNotifier* prefs) {
    if (prefs == m_prefs)
        return;
    m_prefs = prefs;
    emit dependenciesChanged();
}

void SettingsScreenModel::setAuth(AuthNotifier* auth) {
    const bool replaced = replaceDependency(this, m_auth, auth, [this](AuthNotifier* next) {
        connect(next, &AuthNotifier::changed, this, &SettingsScreenModel::profileChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    emit profileChanged();
}

std::optional<QString> SettingsScreenModel::firstName() const {
    if (!m_auth || !m_auth->state().user())
        return std::nullopt;
    return m_auth->state().user()->firstName();
}

QString SettingsScreenModel::displayName() const {
    return m_auth ? UserProfile::displayNameOf(m_auth->state().user()) : QString();
}

QString SettingsScreenModel::memberSince() const {
    return QStringLiteral("Inscrit en ") + QString::number(QDate::currentDate().year());
}

QString SettingsScreenModel::avatarUrl() const {
    return RemoteImages::profileAvatarUrl(firstName());
}

QString SettingsScreenModel::avatarInitials() const {
    return m_auth ? UserProfile::initialsOf(m_auth->state().user()) : QString();
}

QVariantList SettingsScreenModel::colors() {
    QVariantList list;
    for (const AppColor& colour : AppColor::choices())
        list.append(QVariant::fromValue(colour));
    return list;
}

bool SettingsScreenModel::isCurrentColor(const QColor& swatch, const QColor& primary) {
    return swatch.rgba() == primary.rgba();
}

QString SettingsScreenModel::currency() const {
    return m_auth ? UserProfile::currencyOf(m_auth->state().user()) : QStringLiteral("Ar");
}

QStringList SettingsScreenModel::currencyChoices() {
    QStringList labels;
    for (const QString& choice : Currencies::choices())
        labels.append(Currencies::label(choice));
    return labels;
}

int SettingsScreenModel::currencyIndex() const {
    return int(Currencies::choices().indexOf(currency()));
}

QString SettingsScreenModel::currencyLine() const {
    return Currencies::label(currency());
}

void SettingsScreenModel::chooseCurrency(int index) {
    const QStringList choices = Currencies::choices();
    if (index < 0 || index >= choices.size() || choices.at(index) == currency() || m_changingCurrency ||
        !m_auth)
        return;
    storeCurrency(choices.at(index));
}

QCoro::Task<> SettingsScreenModel::storeCurrency(QString chosen) {
    const QPointer<SettingsScreenModel> self(this);
    setChangingCurrency(true);
    QString failure;
    try {
        co_await m_auth->changeCurrency(chosen);
    } catch (...) {
        failure = QStringLiteral("Erreur: ") + errorText(std::current_exception());
    }
    // The settings may have closed while the backend answered.
    if (!self)
        co_return;
    setChangingCurrency(false);
    // Without a change the menu goes back from the choice made to the stored currency.
    emit profileChanged();
    if (!failure.isEmpty())
        emit notice(failure);
}

void SettingsScreenModel::setChangingCurrency(bool changing) {
    if (changing == m_changingCurrency)
        return;
    m_changingCurrency = changing;
    emit changingCurrencyChanged();
}

QString SettingsScreenModel::versionLine() {
    return QStringLiteral("Mivora v") + QStringLiteral(MIVORA_VERSION);
}

void SettingsScreenModel::setBudgetAlerts(bool on) {
    if (!m_prefs)
        return;
    try {
        m_prefs->setBudgetAlerts(on);
    } catch (const std::exception& failure) {
        emit notice(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}
