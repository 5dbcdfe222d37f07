/*
 * Checks which settings an HttpClient is built from and when Providers replaces the client it
 * hands out. Environment text is loaded first, because the client's configuration falls back on it
 * wherever the preferences hold no override. The tests on Providers then ask for a client, write a
 * preference and ask again, comparing the two pointers or their configurations. The last test goes
 * through a local scripted server to show that a call outlives the client's replacement.
 */
#include "app/providers.h"
#include "env/dot_env.h"
#include "net/http_client.h"
#include "task_outcome.h"
#include "test_files.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

// A write of one preference, as a screen makes it.
using PrefsWrite = std::function<void(PrefsHolder&)>;
// addColumn and QFETCH carry values by their meta-type, so the function type needs one to sit in a
// test table.
Q_DECLARE_METATYPE(PrefsWrite)

class TestHttpClientProvider : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Opens the same path that init() clears, so a test begins without stored overrides.
    std::unique_ptr<Providers> makeProviders() const {
        return std::make_unique<Providers>(std::make_unique<PreferenceStore>(m_dir.filePath("prefs.ini")));
    }

private slots:
    // Qt Test runs this before each data row too, so an override saved by one row cannot reach the
    // next through the file.
    void init() { QFile::remove(m_dir.filePath("prefs.ini")); }

    void configPrefersOverridesOverTheEnvironment_data() {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<std::optional<QString>>("baseOverride");
        QTest::addColumn<std::optional<int>>("receiveOverride");
        QTest::addColumn<QString>("expectedBase");
        QTest::addColumn<QList<int>>("expectedTimeouts");

        // The send time-out is left out on purpose: the 30 expected for it below is the value used
        // when neither source sets one.
        const QByteArray env =
            "API_BASE_URL=http://env:8000/api\nAPI_TIMEOUT_CONNECT=5\nAPI_TIMEOUT_RECEIVE=6\n";
        QTest::newRow("environment only") << env << std::optional<QString>() << std::optional<int>()
                                          << "http://env:8000/api" << QList<int>{5, 6, 30};
        // Overrides apply field by field: receive goes from 6 to 2 while connect keeps the
        // environment's 5.
        QTest::newRow("overrides") << env << std::optional<QString>("http://dev:9000")
                                   << std::optional<int>(2) << "http://dev:9000" << QList<int>{5, 2, 30};
        // An optional holding an empty string is set, yet it counts as no address.
        QTest::newRow("empty override falls back")
            << env << std::optional<QString>("") << std::optional<int>() << "http://env:8000/api"
            << QList<int>{5, 6, 30};
        // This text has no API_BASE_URL, and reading a missing one throws, so the row passes only
        // if the override is taken first.
        QTest::newRow("override means API_BASE_URL is not read")
            << QByteArray("API_TIMEOUT_SEND=9\n") << std::optional<QString>("http://dev:9000")
            << std::optional<int>() << "http://dev:9000" << QList<int>{30, 30, 9};
    }

    void configPrefersOverridesOverTheEnvironment() {
        QFETCH(QByteArray, env);
        QFETCH(std::optional<QString>, baseOverride);
        QFETCH(std::optional<int>, receiveOverride);
        QFETCH(QString, expectedBase);
        QFETCH(QList<int>, expectedTimeouts);
        loadEnvText(m_dir, env);
        AppPrefs prefs;
        prefs.apiBaseUrlOverride = baseOverride;
        prefs.apiTimeoutReceive = receiveOverride;

        const HttpClientConfig config = HttpClientConfig::fromPrefs(prefs);

        QCOMPARE(config.baseUrl, expectedBase);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The order is connect, receive, send.
        QCOMPARE((QList<int>{config.connectTimeoutSeconds, config.receiveTimeoutSeconds,
                             config.sendTimeoutSeconds}),
                 expectedTimeouts);
    }

    void noOverrideAndNoBaseUrlFailsTheBuild() {
        loadEnvText(m_dir, "API_TIMEOUT_SEND=9\n");
        const auto providers = makeProviders();
        // Only this call may throw: constructing Providers without an address succeeds, as the
        // configuration is read when a client is asked for.
        QVERIFY_THROWS_EXCEPTION(DotEnv::Error, providers->httpClient());
    }

    void onlyTheAddressOrATimeOutRebuildsTheClient_data() {
        QTest::addColumn<PrefsWrite>("write");
        QTest::addColumn<bool>("rebuilt");
        using Write = PrefsWrite;
        QTest::newRow("theme colour") << Write([](auto& prefs) { prefs.setThemeColor(0xFF3B82F6); }) << false;
        QTest::newRow("journal visit")
            << Write([](auto& prefs) { prefs.setLastHistoryVisit(QStringLiteral("2026-03-01T10:00:00Z")); })
            << false;
        QTest::newRow("onboarding") << Write([](auto& prefs) { prefs.setOnboardingSeen(); }) << false;
        QTest::newRow("budget alerts") << Write([](auto& prefs) { prefs.setBudgetAlerts(false); }) << false;
        // A fresh store has no override, so writing nullopt changes nothing and must not cost a
        // rebuild.
        QTest::newRow("the same address again")
            << Write([](auto& prefs) { prefs.setApiBaseUrlOverride(std::nullopt); }) << false;
        QTest::newRow("address") << Write([](auto& prefs) {
            prefs.setApiBaseUrlOverride(QStringLiteral("http://dev:9000"));
        }) << true;
        // The three arguments are connect, receive and send; each of these rows sets one and
        // leaves the others null.
        QTest::newRow("connect time-out")
            << Write([](auto& prefs) { prefs.setApiTimeouts(4, std::nullopt, std::nullopt); }) << true;
        QTest::newRow("receive time-out")
            << Write([](auto& prefs) { prefs.setApiTimeouts(std::nullopt, 4, std::nullopt); }) << true;
        QTest::newRow("send time-out")
            << Write([](auto& prefs) { prefs.setApiTimeouts(std::nullopt, std::nullopt, 4); }) << true;
    }

    void onlyTheAddressOrATimeOutRebuildsTheClient() {
        QFETCH(PrefsWrite, write);
        QFETCH(bool, rebuilt);
        loadEnvText(m_dir, "API_BASE_URL=http://env:8000/api\n");
        const auto providers = makeProviders();
        // Attached before the first client is built, so the count also proves that the first build
        // emits nothing.
        QSignalSpy changed(providers.get(), &Providers::httpClientChanged);
        // Holding this pointer keeps the first client alive, so a new one cannot land on its
        // address and pass for the same client.
        const std::shared_ptr<HttpClient> first = providers->httpClient();
        QCOMPARE(providers->httpClient(), first);

        write(*providers->prefs());

        QCOMPARE(changed.size(), rebuilt ? 1 : 0);
        QCOMPARE(providers->httpClient() != first, rebuilt);
    }

    void theNewClientTakesTheNewAddressAndAnOldHolderKeepsItsOwn() {
        loadEnvText(m_dir, "API_BASE_URL=http://env:8000/api\n");
        const auto providers = makeProviders();
        const std::shared_ptr<HttpClient> first = providers->httpClient();

        providers->prefs()->setApiBaseUrlOverride(QStringLiteral("http://dev:9000"));
        QCOMPARE(providers->httpClient()->config().baseUrl, QStringLiteral("http://dev:9000"));
        // Clearing the override stops using it at once, not only after a restart.
        providers->prefs()->setApiBaseUrlOverride(QString());
        QCOMPARE(providers->httpClient()->config().baseUrl, QStringLiteral("http://env:8000/api"));
        // A holder of an older client keeps its settings.
        QCOMPARE(first->config().baseUrl, QStringLiteral("http://env:8000/api"));
    }

    void droppedClientFinishesTheCallItStarted() {
        TestServer server;
        QVERIFY(server.listen());
        server.enqueue(ScriptedReply::json(200, R"({"done": true})"));
        loadEnvText(m_dir, "API_BASE_URL=" + server.url().toUtf8() + "\n");
        const auto providers = makeProviders();

        // A QCoro task starts running when called, so the request is under way before the next
        // line. The temporary pointer to the client is gone once this statement ends.
        QCoro::Task<HttpResponse> call = providers->httpClient()->get("/history/");
        // Changing a time-out makes Providers let go of its client, which leaves the running call
        // without an owner in this test.
        providers->prefs()->setApiTimeouts(std::nullopt, 60, std::nullopt);
        const CallOutcome outcome = outcomeOf(std::move(call));

        QVERIFY2(outcome.response, qPrintable(outcome.error ? outcome.error->text() : outcome.otherError));
        QCOMPARE(outcome.response->body[QStringLiteral("done")].toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestHttpClientProvider)
#include "tst_http_client_provider.moc"
