#pragma once

#include "app_color_list_model.h"
#include "features/auth/auth_holder.h"
#include "prefs/prefs_holder.h"
#include "theme/theme_holder.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The settings screen's profile and preferences: the profile lines, the colour choices, the
// appearance, the currency (changed on the backend, so every amount follows), the budget alerts
// switch and the version line.
class SettingsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrefsHolder* prefs READ prefs WRITE setPrefs NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(AuthHolder* auth READ auth WRITE setAuth NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(ThemeHolder* theme READ theme WRITE setTheme NOTIFY dependenciesChanged REQUIRED)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    Q_PROPERTY(QString memberSince READ memberSince CONSTANT)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
    Q_PROPERTY(QString avatarInitials READ avatarInitials NOTIFY profileChanged)
    Q_PROPERTY(AppColorListModel* colors READ colors CONSTANT)
    // Dark rather than light, for this run.
    Q_PROPERTY(bool darkMode READ darkMode WRITE setDarkMode NOTIFY appearanceChanged)
    Q_PROPERTY(bool budgetAlerts READ budgetAlerts WRITE setBudgetAlerts NOTIFY budgetAlertsChanged)
    Q_PROPERTY(QStringList currencyChoices READ currencyChoices CONSTANT)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY profileChanged)
    Q_PROPERTY(QString currencyLine READ currencyLine NOTIFY profileChanged)
    // A currency change is on its way to the backend.
    Q_PROPERTY(bool changingCurrency READ changingCurrency NOTIFY changingCurrencyChanged)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    using QObject::QObject;

    PrefsHolder* prefs() const { return m_prefs; }
    void setPrefs(PrefsHolder* prefs);
    AuthHolder* auth() const { return m_auth; }
    void setAuth(AuthHolder* auth);
    ThemeHolder* theme() const { return m_theme; }
    void setTheme(ThemeHolder* theme);

    // First and last name, trimmed at both ends.
    QString displayName() const;
    // "Inscrit en " and the current year.
    QString memberSince() const;
    // Empty when no avatar service is configured.
    QString avatarUrl() const;
    QString avatarInitials() const;
    AppColorListModel* colors() { return &m_colors; }
    // Makes the colour at `row` of colors() the primary colour.
    Q_INVOKABLE void choosePrimaryColor(int row);
    bool darkMode() const;
    void setDarkMode(bool dark);

    // The registration's currencies, each with its own name where it has one.
    static QStringList currencyChoices();
    // The user's currency among them; -1 for another text.
    int currencyIndex() const;
    // The user's currency ("Ar" without one) with its own name: "€ (Euro)".
    QString currencyLine() const;
    bool changingCurrency() const { return m_changingCurrency; }
    // Stores the currency at `index` of currencyChoices for the user; a failure is told by notice().
    Q_INVOKABLE void chooseCurrency(int index);

    // "Mivora v" and the version the application was built as.
    static QString versionLine();

    bool budgetAlerts() const;
    // Stores the budget alerts switch; a failed write leaves it as it was and says so in notice().
    void setBudgetAlerts(bool on);

signals:
    void dependenciesChanged();
    void profileChanged();
    void changingCurrencyChanged();
    void appearanceChanged();
    void budgetAlertsChanged();
    // A transient notice for the user.
    void notice(const QString& text);

private:
    void themeChanged();
    QString currency() const;
    std::optional<QString> firstName() const;
    void setChangingCurrency(bool changing);
    QCoro::Task<> storeCurrency(QString chosen);

    QPointer<PrefsHolder> m_prefs;
    QPointer<AuthHolder> m_auth;
    QPointer<ThemeHolder> m_theme;
    AppColorListModel m_colors;
    bool m_changingCurrency = false;
};
