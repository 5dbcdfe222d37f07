#include "providers.h"

#include "async/detached.h"
#include "features/dashboard/dashboard_rules.h"
#include "router/route_table.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcProviders, "mivora.providers")

namespace {
Providers* s_instance = nullptr;

// The local month under way, asked at each fetch so that a run across midnight moves with it.
DashboardRules::Span currentMonth() {
    return DashboardRules::monthAround(QDateTime::currentDateTime());
}
} // namespace

Providers::LoadedPrefs::LoadedPrefs(std::unique_ptr<PreferenceStore> store)
    : PrefsHolder(std::move(store)) {
    try {
        load();
    } catch (const std::exception& error) {
        // The defaults stay in place for this run.
        qCWarning(lcProviders) << "Preferences could not be loaded:" << error.what();
    }
}

Providers::Providers(std::unique_ptr<PreferenceStore> store, QObject* parent)
    : QObject(parent)
    , m_prefs(std::move(store)) {
    // The token load runs after the preference load.
    QTimer::singleShot(0, this, [this] { detached(m_auth.load(), "Reading the stored session"); });
    m_clientSettings = ClientSettings::of(m_prefs.state());
    startLocalServerIfUsed();
    connect(&m_prefs, &PrefsHolder::changed, this, [this] {
        // Other preferences (a colour, the journal's last visit) keep the client and its connections.
        const ClientSettings settings = ClientSettings::of(m_prefs.state());
        if (settings == m_clientSettings)
            return;
        m_clientSettings = settings;
        m_httpClient.reset();
        startLocalServerIfUsed();
        emit httpClientChanged();
    });
    connect(this, &Providers::httpClientChanged, &m_queries, &QueryRegistry::clientRebuilt);
    connect(&m_auth, &AuthHolder::changed, &m_router, [this] {
        const bool authenticated = m_auth.state().isAuthenticated();
        // A page asked for at start is where the stored session lands, so the home screen is not built
        // only to be replaced; a dialog waits for the session and opens over the home screen.
        if (authenticated && !m_auth.isRestored() && m_pendingLocation &&
            RouteTable::match(*m_pendingLocation).kind != RouteKind::Dialog)
            m_router.setAuthenticated(true, *std::exchange(m_pendingLocation, std::nullopt));
        else
            m_router.setAuthenticated(authenticated);
    });
    connect(&m_auth, &AuthHolder::restored, &m_router, [this] {
        if (const std::optional<QString> location = std::exchange(m_pendingLocation, std::nullopt))
            m_router.go(*location);
    });
}

void Providers::open(const QString& location) {
    if (m_auth.isRestored())
        m_router.go(location);
    else
        m_pendingLocation = location;
}

QueryRegistry::Fetchers Providers::queryFetchers() {
    return {
        .budgets = [this] { return m_budgets.list(); },
        .summary = [this] { return m_analytics.summary(); },
        .historyPage = [this](int limit, QString before) { return m_history.page(limit, std::move(before)); },
        .newHistoryEntries = [this] { return m_history.countSinceVisit(m_prefs.state().lastHistoryVisit); },
        .monthExpenses =
            [this] {
                const DashboardRules::Span month = currentMonth();
                return m_analytics.expensesByCategory(month.from, month.to);
            },
        .monthUnforeseen =
            [this] {
                const DashboardRules::Span month = currentMonth();
                return m_transactions.unforeseenExpenses(month.from, month.to);
            },
    };
}

Providers::ClientSettings Providers::ClientSettings::of(const AppPrefs& prefs) {
    return {prefs.apiBaseUrlOverride, prefs.apiTimeoutConnect, prefs.apiTimeoutReceive, prefs.apiTimeoutSend};
}

void Providers::startLocalServerIfUsed() {
    // Started with the app, so that it is up by the time the user signs in.
    if (HttpClientConfig::usesLocalServer(m_prefs.state()))
        m_localServer.start();
}

Providers::~Providers() = default;

std::shared_ptr<HttpClient> Providers::httpClient() {
    if (!m_httpClient) {
        m_httpClient = HttpClient::create(HttpClientConfig::fromPrefs(m_prefs.state(), &m_localServer));
        // After the task that saw the refusal, never inside it. A failed sign-out leaves the user signed
        // in, and later refusals try again.
        connect(
            m_httpClient.get(), &HttpClient::sessionExpired, this,
            [this] { detached(m_auth.logout(), "Sign-out after session expiry"); }, Qt::QueuedConnection);
        // Calls in flight hold their client past this object, this client or an older one; when the
        // root goes they end at once, and nothing is sent on their behalf afterwards.
        connect(this, &QObject::destroyed, m_httpClient.get(), &HttpClient::close);
    }
    return m_httpClient;
}

void Providers::setInstance(Providers* providers) {
    s_instance = providers;
}

Providers* Providers::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(s_instance);
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}
