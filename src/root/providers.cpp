/*
 * Holds the preferences, the start-up duties and a shared HTTP client, and gives QML the one
 * instance. The client is built on first use and dropped whenever the preferences change.
 * setInstance must run before QML first calls create.
 */
#include "providers.h"

#include "startup.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProviders, "mivora.providers")

namespace {
Providers* s_instance = nullptr;
}

Providers::Providers(std::unique_ptr<PreferenceStore> store, QObject* parent)
    : QObject(parent)
    , m_prefs(std::move(store))
{
    try {
        m_prefs.load();
    } catch (const std::exception& error) {
        // The defaults stay in place for this run.
        qCWarning(lcProviders) << "Preferences could not be loaded:" << error.what();
    }
    m_startup = std::make_unique<Startup>(m_prefs, m_sessionManager, [this] { emit sessionExpired(); });
    connect(&m_prefs, &AppPrefsNotifier::changed, this, [this] {
        // Dropped before the signal, so a slot that calls httpClient() gets one built from the new
        // preferences. Holders of the old pointer keep the old client alive.
        m_httpClient.reset();
        emit httpClientChanged();
    });
}

// Defined here because destroying m_startup needs the complete Startup type.
Providers::~Providers() = default;

std::shared_ptr<HttpClient> Providers::httpClient()
{
    if (!m_httpClient)
        m_httpClient = HttpClient::create(HttpClientConfig::fromPrefs(m_prefs.state()), m_sessionManager);
    return m_httpClient;
}

void Providers::setInstance(Providers* providers)
{
    s_instance = providers;
}

Providers* Providers::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT(s_instance);
    // Without this the QML engine would take ownership of the singleton and delete it.
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}
