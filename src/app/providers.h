#pragma once

#include "features/analytics/analytics_repository.h"
#include "features/auth/auth_holder.h"
#include "features/auth/user_profile.h"
#include "features/budgets/budget_alerts.h"
#include "features/budgets/budgets_repository.h"
#include "features/history/history_repository.h"
#include "features/import/imports_repository.h"
#include "features/transactions/transactions_repository.h"
#include "features/trash/trash_repository.h"
#include "net/http_client.h"
#include "notifications/desktop_notifier.h"
#include "prefs/prefs_holder.h"
#include "query/query_registry.h"
#include "router/app_router.h"
#include "router/route_dialogs.h"
#include "theme/theme_holder.h"
#include "ui/dialog_host.h"

#include <QObject>
#include <QQmlEngine>
#include <memory>

// Owns the long-lived state of the run: preferences and everything built on them.
// QML reaches it as the singleton `Providers`.
class Providers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(PrefsHolder* prefs READ prefs CONSTANT)
    Q_PROPERTY(ThemeHolder* theme READ theme CONSTANT)
    Q_PROPERTY(AppRouter* router READ router CONSTANT)
    Q_PROPERTY(AuthHolder* auth READ auth CONSTANT)
    Q_PROPERTY(UserProfile* profile READ profile CONSTANT)
    Q_PROPERTY(QueryRegistry* queries READ queries CONSTANT)
    Q_PROPERTY(DialogHost* dialogs READ dialogs CONSTANT)
    Q_PROPERTY(TransactionsRepository* transactions READ transactions CONSTANT)
    Q_PROPERTY(BudgetsRepository* budgetsRepository READ budgetsRepositoryObject CONSTANT)
    Q_PROPERTY(TrashRepository* trash READ trash CONSTANT)
    Q_PROPERTY(ImportsRepository* imports READ imports CONSTANT)
    Q_PROPERTY(AnalyticsRepository* analytics READ analytics CONSTANT)
    Q_PROPERTY(BudgetAlerts* alerts READ alerts CONSTANT)
    Q_PROPERTY(LocalServerKeeper* localServer READ localServer CONSTANT)

public:
    explicit Providers(std::unique_ptr<PreferenceStore> store, QObject* parent = nullptr);
    ~Providers() override;

    PrefsHolder* prefs() { return &m_prefs; }
    ThemeHolder* theme() { return &m_theme; }
    AppRouter* router() { return &m_router; }
    // The backend client for the current preferences, built on first use after every replacement of
    // the preferences. Throws DotEnv::Error when there is neither an override nor API_BASE_URL.
    // Ask for it at call time; a holder of an older client keeps that client's settings.
    std::shared_ptr<HttpClient> httpClient();

    // Each repository asks for the current client at every call.
    AuthRepository& authRepository() { return m_authRepository; }
    TransactionsRepository& transactionsRepository() { return m_transactions; }
    TransactionsRepository* transactions() { return &m_transactions; }
    BudgetsRepository& budgetsRepository() { return m_budgets; }
    BudgetsRepository* budgetsRepositoryObject() { return &m_budgets; }
    TrashRepository* trash() { return &m_trash; }
    ImportsRepository* imports() { return &m_imports; }
    AnalyticsRepository* analytics() { return &m_analytics; }
    AuthHolder* auth() { return &m_auth; }
    UserProfile* profile() { return &m_profile; }
    QueryRegistry* queries() { return &m_queries; }
    DialogHost* dialogs() { return &m_dialogs; }
    BudgetAlerts* alerts() { return &m_alerts; }
    // The app's own server, started when the backend address is its default local one.
    LocalServerKeeper* localServer() { return &m_localServer; }

    // Opens `location` once the stored session is known (read, or found absent), so that the
    // redirect judges it with the real sign-in state: a deep link reaches a signed-in user's screen.
    void open(const QString& location);

    // The instance QML gets; set before the engine loads anything.
    static void setInstance(Providers* providers);
    static Providers* create(QQmlEngine*, QJSEngine*);

signals:
    // The backend's address or a time-out changed: the next httpClient() is a new client with the
    // new settings.
    void httpClientChanged();

private:
    // The preferences the client is built from.
    struct ClientSettings {
        std::optional<QString> baseUrlOverride;
        std::optional<int> connectTimeout;
        std::optional<int> receiveTimeout;
        std::optional<int> sendTimeout;

        static ClientSettings of(const AppPrefs& prefs);
        bool operator==(const ClientSettings&) const = default;
    };

    // The preferences, read from their store as they are built, so that every part built from them
    // below (the appearance of the first frame, the first route) starts from what was stored.
    struct LoadedPrefs : PrefsHolder {
        explicit LoadedPrefs(std::unique_ptr<PreferenceStore> store);
    };

    LoadedPrefs m_prefs;
    // Declared before everything that may call the backend, so it goes (stopping its child) after them.
    LocalServerKeeper m_localServer;
    ThemeHolder m_theme{m_prefs};
    AppRouter m_router{m_prefs};
    DialogHost m_dialogs;
    RouteDialogs m_routeDialogs{m_router, m_dialogs};
    std::optional<QString> m_pendingLocation;
    std::shared_ptr<HttpClient> m_httpClient;
    ClientSettings m_clientSettings;
    HttpClientSource m_clients = [this] { return httpClient(); };
    AuthRepository m_authRepository{m_clients};
    TransactionsRepository m_transactions{m_clients};
    BudgetsRepository m_budgets{m_clients};
    TrashRepository m_trash{m_clients};
    ImportsRepository m_imports{m_clients};
    AnalyticsRepository m_analytics{m_clients};
    HistoryRepository m_history{m_clients};
    AuthHolder m_auth{m_authRepository, this};
    UserProfile m_profile{m_auth};
    QueryRegistry m_queries{queryFetchers(), this};
    DesktopNotifier m_desktopNotifier;
    BudgetAlerts m_alerts{m_queries, m_auth, m_prefs, m_desktopNotifier};

    QueryRegistry::Fetchers queryFetchers();
    void startLocalServerIfUsed();
};
