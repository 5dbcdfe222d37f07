/*
 * Backs a settings screen by reading three injected holders and sending the user's choices back to
 * them. Each setter swaps a holder and announces the values read from it; later changes in that
 * holder are relayed through the connection made there. Getters that depend on a holder read its
 * state at the time of the call and have a fallback for a missing one, so they can be read before
 * the dependencies are set. A currency change is asynchronous: chooseCurrency() filters the
 * request and storeCurrency() awaits the auth holder.
 */
#include "settings_screen_model.h"

#include "env/remote_images.h"
#include "features/auth/user_profile.h"
#include "format/currencies.h"
#include "mivora_version.h"
#include "ui/dependency_slot.h"
#include "ui/error_text.h"

#include <QDate>

void SettingsScreenModel::setPrefs(PrefsHolder* prefs) {
    const bool replaced = replaceDependency(this, m_prefs, prefs, [this](PrefsHolder* next) {
        connect(next, &PrefsHolder::changed, this, &SettingsScreenModel::budgetAlertsChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    // The new holder may hold another switch value without emitting changed, so the switch is told
    // to read again here.
    emit budgetAlertsChanged();
}

void SettingsScreenModel::setTheme(ThemeHolder* theme) {
    const bool replaced = replaceDependency(this, m_theme, theme, [this](ThemeHolder* next) {
        connect(next, &ThemeHolder::changed, this, &SettingsScreenModel::themeChanged);
    });
    if (!replaced)
        return;
    emit dependenciesChanged();
    // Called directly so that the new holder's colour is selected at once, not at its next change.
    themeChanged();
}

void SettingsScreenModel::themeChanged() {
    m_colors.setSelected(m_theme ? m_theme->state().primaryColor : QColor());
    emit appearanceChanged();
}

void SettingsScreenModel::setAuth(AuthHolder* auth) {
    const bool replaced = replaceDependency(this, m_auth, auth, [this](AuthHolder* next) {
        connect(next, &AuthHolder::changed, this, &SettingsScreenModel::profileChanged);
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

void SettingsScreenModel::choosePrimaryColor(int row) {
    // A row whose colour is invalid is ignored. The selection in m_colors is left to
    // themeChanged().
    const QColor colour = AppColorListModel::colorAt(row);
    if (m_theme && colour.isValid())
        m_theme->setPrimaryColor(colour);
}

bool SettingsScreenModel::darkMode() const {
    return m_theme && m_theme->current().dark;
}

void SettingsScreenModel::setDarkMode(bool dark) {
    if (m_theme)
        m_theme->setMode(dark ? ThemeMode::Dark : ThemeMode::Light);
}

QString SettingsScreenModel::currency() const {
    return m_auth ? UserProfile::currencyOf(m_auth->state().user()) : QStringLiteral("Ar");
}

QStringList SettingsScreenModel::currencyChoices() {
    QStringList labels;
    // Keeps the order of Currencies::choices(), because currencyIndex() and chooseCurrency() use
    // positions in that list.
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
    // Choosing the current currency again sends nothing, and a choice made while another is being
    // stored is dropped.
    if (index < 0 || index >= choices.size() || choices.at(index) == currency() || m_changingCurrency ||
        !m_auth)
        return;
    storeCurrency(choices.at(index));
}

// `chosen` is taken by value so that the coroutine keeps its own copy across the suspension. QCoro
// starts the task at once, so the busy flag is set before chooseCurrency() returns.
QCoro::Task<> SettingsScreenModel::storeCurrency(QString chosen) {
    const QPointer<SettingsScreenModel> self(this);
    setChangingCurrency(true);
    QString failure;
    // The error is kept as text so that success and failure share the steps below, which clear the
    // busy flag.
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

bool SettingsScreenModel::budgetAlerts() const {
    return m_prefs && m_prefs->state().budgetAlerts;
}

void SettingsScreenModel::setBudgetAlerts(bool on) {
    if (!m_prefs)
        return;
    // budgetAlertsChanged is not emitted here: it comes from the holder's changed signal,
    // connected in setPrefs().
    try {
        m_prefs->setBudgetAlerts(on);
    } catch (const std::exception& failure) {
        emit notice(QStringLiteral("Erreur: ") + QString::fromUtf8(failure.what()));
    }
}
