#include "app/providers.h"
#include "query/query_watch.h"
#include "task_result.h"
#include "test_files.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The accounts and data parts as Providers assembles them: session expiry, the current client, the
// journal following it.
class TestProvidersData : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    TokenStorage m_tokens;
    std::unique_ptr<TestServer> m_first;
    std::unique_ptr<TestServer> m_second;

    // A run whose backend address is the first server.
    std::unique_ptr<Providers> start() {
        auto store = std::make_unique<PreferenceStore>(m_dir.filePath("prefs.ini"));
        store->writeText("apiBaseUrlOverride", m_first->url());
        return std::make_unique<Providers>(std::move(store));
    }

private slots:
    void initTestCase() {
        // The packaged address is never used: the preferences point at the test servers.
        loadEnvText(m_dir, "API_BASE_URL=http://127.0.0.1:9/unused\n");
    }

    void init() {
        QFile::remove(m_dir.filePath("prefs.ini"));
        QVERIFY(!resultOf(m_tokens.deleteToken()).failed());
        m_first = std::make_unique<TestServer>();
        m_second = std::make_unique<TestServer>();
        QVERIFY(m_first->listen() && m_second->listen());
    }

    void cleanup() {
        m_first.reset();
        m_second.reset();
    }

    void aRejectedStoredTokenSignsTheUserOut() {
        QVERIFY(!resultOf(m_tokens.saveToken("expired")).failed());
        m_first->enqueue(ScriptedReply::json(401, R"({"detail":"Not authenticated"})"));
        const auto providers = start();
        QSignalSpy changed(providers->auth(), &AuthHolder::changed);

        // Signed in from the stored token, then signed out by the session-expiry logout.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(m_first->received().at(0).path, QByteArray("/auth/me"));
        QVERIFY(!providers->auth()->state().isAuthenticated());
        QVERIFY(!*resultOf(m_tokens.readToken()).value);
    }

    // The appearance and colour chosen in an earlier run are those of the first frame.
    void theStoredAppearanceShowsFromTheStart() {
        {
            PreferenceStore store(m_dir.filePath("prefs.ini"));
            store.writeInt("themeMode", ThemeMode::Dark);
            store.writeInt("themeColor", 0xFF3B82F6);
        }
        const auto providers = start();
        QCOMPARE(providers->theme()->state().mode, ThemeMode::Dark);
        QCOMPARE(providers->theme()->current().primary.rgba(), 0xFF3B82F6);
    }

    void loginGoesToTheAddressSetLast() {
        const auto providers = start();
        providers->prefs()->setApiBaseUrlOverride(m_second->url());
        m_second->enqueue(ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_second->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana"})"));

        const auto login = resultOf(providers->auth()->login("ana@example.org", "pw"));
        QVERIFY2(!login.failed(), qPrintable(login.error()));
        QVERIFY(m_first->received().isEmpty());
        QCOMPARE(m_second->received().size(), 2);
        QCOMPARE(providers->auth()->state().user()->firstName(), QStringLiteral("Ana"));
    }

    void aRebuiltClientRefetchesTheJournalAndServesTheNextFetches() {
        const auto providers = start();
        QueryRegistry* queries = providers->queries();
        // One query at a time: the server answers in arrival order.
        m_first->enqueue(ScriptedReply::json(200, R"({"items":[{"n":1}],"next":null})"));
        QueryWatch journal(queries->historyListProvider());
        QTRY_VERIFY(queries->historyListProvider()->hasData());
        m_first->enqueue(ScriptedReply::json(200, "[]"));
        QueryWatch budgets(queries->budgetsProvider());
        QTRY_VERIFY(queries->budgetsProvider()->hasData());

        m_second->enqueue(ScriptedReply::json(200, R"({"items":[{"n":2},{"n":3}],"next":null})"));
        providers->prefs()->setApiBaseUrlOverride(m_second->url());
        QVERIFY(queries->historyListProvider()->loading());
        QCOMPARE(queries->historyListProvider()->value()->items.size(), 1); // kept while refetching
        QTRY_COMPARE(queries->historyListProvider()->value()->items.size(), 2);
        QVERIFY(!queries->budgetsProvider()->loading()); // reads its repository per fetch only

        m_second->enqueue(ScriptedReply::json(200, "[]"));
        queries->budgetsProvider()->invalidate();
        QTRY_VERIFY(!queries->budgetsProvider()->loading());
        QCOMPARE(m_first->received().size(), 2);
        QCOMPARE(m_second->received().size(), 2);
        QCOMPARE(m_second->received().at(1).path, QByteArray("/budgets/"));
    }
};

QTEST_GUILESS_MAIN(TestProvidersData)
#include "tst_providers_data.moc"
