/*
 * Works the settings screen through clicks, typing and long presses, then checks the result on
 * three sides: the items shown, the state held by the app's providers and the requests the
 * loopback server received. Before a test or data row runs, init() clears the stored token and
 * starts a fresh server; the test then calls open(), which signs in and goes to the screen, and
 * cleanup() takes both down. A reply has to be queued on the server before the action that asks
 * for it. What must survive a restart is checked by reading the preferences file again, not by
 * asking the running app.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include "features/auth/user_profile.h"
#include "format/currency_formatter.h"
#include "mivora_version.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Nothing in the C++ code refers to the plugin class of a statically linked QML module, so without
// this reference the linker could drop it and the import of the module would fail at load.
Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// The settings screen on the real root QML, for a user signed in against a scripted loopback server.
class TestSettingsScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // The app talks to the server's address, so it has to go first. Declared after m_server, it is
    // also destroyed before it by the default order of members.
    std::unique_ptr<AppWindow> m_app;

    // Starts the app on the settings of a user with this profile ("/auth/me" answers `profileStatus`).
    void open(const QByteArray& profile = R"({"first_name":"Ana","last_name":"Rakoto","currency":"€"})",
              int profileStatus = 200, const QByteArray& extraEnv = {}) {
        // Created but not loaded yet: the overrides below have to be in place before load() brings
        // up the QML.
        m_app = AppWindow::pastIntroduction(m_server->url(), extraEnv);
        // Stored overrides the developer fields start from; the address is the server's own.
        m_app->providers().prefs()->setApiBaseUrlOverride(m_server->url());
        // Only the middle one of the three values is set. It is the receive time-out, which the
        // time-out test expects to read as "10" in its field and to find unchanged after a refused
        // save.
        m_app->providers().prefs()->setApiTimeouts(std::nullopt, 10, std::nullopt);
        m_app->load();
        // The start-up read of the (absent) stored token must not land after the sign-in below.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        // The dashboard shown after the sign-in reads its own paths, in any order with these.
        m_server->enqueueFor("/auth/login",
                             ScriptedReply::json(200, R"({"access_token":"tok","token_type":"bearer"})"));
        m_server->enqueueFor("/auth/me", ScriptedReply::json(profileStatus, profile));
        // Must give true even when "/auth/me" answers 500, as in the "no profile" row: signing in
        // does not depend on the profile. waitFor() runs the event loop until the login has ended,
        // so the push below starts from a signed-in state.
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        m_app->router().push(QStringLiteral("/settings"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("settingsScreen")));
    }

    // The lambda is the outcome the press has to bring about. The long press is a toggle, so a
    // second call on the same app would hide the section again.
    void showDeveloperSection() {
        QVERIFY(longPress(*m_app, QStringLiteral("versionLine"),
                          [this] { return m_app->visibleItem(QStringLiteral("developerSection")); }));
    }

    // The running app's own copy, to set against storedPrefs(). It needs an open app.
    const AppPrefs& prefs() const { return m_app->providers().prefs()->state(); }

    // The preferences as a new run would read them from the store.
    AppPrefs storedPrefs() const {
        // This second holder shares nothing with the running app but the file, so a value changed
        // in memory and not written still reads as the old one. The state is returned by value
        // because the holder dies with this function.
        PrefsHolder reread(std::make_unique<PreferenceStore>(m_app->prefsPath()));
        reread.load();
        return reread.state();
    }

private slots:
    void init() {
        // The token store outlives a single test. A token left by an earlier one would be found at
        // start-up, and the app would no longer begin signed out. Comparing with an empty text
        // makes a failure print the storage error.
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        // Runs after a failed check too, so a test may return early and leave the app open.
        m_app.reset();
        m_server.reset();
    }

    void profileCardAndCurrencyRow_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("profileStatus");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("avatarQuery");
        QTest::addColumn<QString>("currencyLine");

        // The card joins both names, while the avatar is asked for by the first name alone,
        // percent-encoded: "Ana Maria" becomes "Ana%20Maria", and the "&" of the last name never
        // reaches the query.
        QTest::newRow("full profile")
            << QByteArray(R"({"first_name":"Ana Maria","last_name":"R&D","currency":"€"})") << 200
            << "Ana Maria R&D"
            << "name=Ana%20Maria&background=random&color=fff"
            << "€ (Euro)";
        // With the first name missing, the shown name has no leading space and the avatar name
        // stays empty instead of taking the last name. The missing currency falls back to the
        // ariary.
        QTest::newRow("no first name") << QByteArray(R"({"last_name":"Rakoto"})") << 200 << "Rakoto"
                                       << "name=&background=random&color=fff"
                                       << "Ar (Ariary malgache)";
        QTest::newRow("dollar") << QByteArray(R"({"first_name":"Ana","currency":"$"})") << 200 << "Ana"
                                << "name=Ana&background=random&color=fff"
                                << "$ (Dollar)";
        QTest::newRow("another currency: its symbol alone")
            << QByteArray(R"({"first_name":"Ana","currency":"FCFA"})") << 200 << "Ana"
            << "name=Ana&background=random&color=fff"
            << "FCFA";
        // Without any user the avatar name is "U", unlike the row above with a user who merely
        // lacks a first name, where it is empty.
        QTest::newRow("no profile") << QByteArray(R"({"detail":"down"})") << 500 << ""
                                    << "name=U&background=random&color=fff"
                                    << "Ar (Ariary malgache)";
    }

    void profileCardAndCurrencyRow() {
        QFETCH(QByteArray, profile);
        QFETCH(int, profileStatus);
        QFETCH(QString, name);
        QFETCH(QString, avatarQuery);
        QFETCH(QString, currencyLine);
        // The avatar address is a loopback one, so no outside service is asked for a picture. Only
        // the source built from it is compared, not whether an image loads.
        open(profile, profileStatus, "AVATAR_BASE_URL=http://127.0.0.1:9\n");

        QCOMPARE(shownText(*m_app, QStringLiteral("profileName")), name);
        // The year comes from today's date: no profile in the table carries one.
        QCOMPARE(shownText(*m_app, QStringLiteral("memberSince")),
                 QStringLiteral("Inscrit en ") + QString::number(QDate::currentDate().year()));
        QCOMPARE(m_app->visibleItem(QStringLiteral("profileAvatar"))->property("source").toString(),
                 QStringLiteral("http://127.0.0.1:9/api/?") + avatarQuery);
        QCOMPARE(shownText(*m_app, QStringLiteral("currencyRowSubtitle")), currencyLine);
    }

    // The new currency is stored for the user on the backend, and every amount follows.
    void choosingACurrencyStoresItForTheUser_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("currencyLine");
        QTest::addColumn<QString>("amount");
        // U+202F, the narrow no-break space, groups the thousands and a comma starts the decimals:
        // 1500 gives "1 500,00 $". It is written as an escape because it looks like a plain space
        // in an editor.
        QTest::newRow("stored") << 200 << "$ (Dollar)" << QString::fromUtf8("1\u202F500,00 $");
        QTest::newRow("refused") << 500 << "€ (Euro)" << QString::fromUtf8("1\u202F500,00 €");
    }

    void choosingACurrencyStoresItForTheUser() {
        QFETCH(int, status);
        QFETCH(QString, currencyLine);
        QFETCH(QString, amount);
        open();
        QCOMPARE(shownText(*m_app, QStringLiteral("currencyRowSubtitle")), QStringLiteral("€ (Euro)"));
        // This answers the coming PATCH. It shares its path with the profile read of open(), so it
        // is queued only after the check above has shown that this read is done; queued earlier,
        // it could be handed to the read instead.
        m_server->enqueueFor(
            "/auth/me",
            ScriptedReply::json(status, status == 200
                                            ? R"({"first_name":"Ana","last_name":"Rakoto","currency":"$"})"
                                            : R"({"detail":"down"})"));

        QVERIFY(click(*m_app, QStringLiteral("currencyField")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("currencyField_2")));
        // The entries are named by their index. Checking the text first makes a reordered list
        // fail here, rather than choose another currency and fail further down.
        QCOMPARE(shownText(*m_app, QStringLiteral("currencyField_2")), QStringLiteral("$ (Dollar)"));
        QVERIFY(click(*m_app, QStringLiteral("currencyField_2")));
        // Filters the server's log afresh at each call, so that QTRY_COMPARE below can poll it.
        // The method has to be checked as well as the path, since the profile read of open() went
        // to "/auth/me" too.
        const auto changes = [this] {
            QList<QJsonObject> bodies;
            for (const ReceivedRequest& request : m_server->received()) {
                if (request.method == "PATCH" && request.path == "/auth/me")
                    bodies.append(QJsonDocument::fromJson(request.body).object());
            }
            return bodies;
        };
        QTRY_COMPARE(changes().size(), 1);
        // The whole body is compared: a change that sent the names along with the currency would
        // fail.
        QCOMPARE(changes().first(), (QJsonObject{{"currency", "$"}}));
        // The request has reached the server, but its answer may still be on the way. The field
        // being enabled is one condition for reading the result.
        QTRY_VERIFY(m_app->object(QStringLiteral("currencyField"))->property("enabled").toBool());

        QTRY_COMPARE(shownText(*m_app, QStringLiteral("currencyRowSubtitle")), currencyLine);
        QCOMPARE(m_app->object(QStringLiteral("currencyField"))->property("displayText").toString(),
                 currencyLine);
        // Only the start of the notice is fixed; what follows depends on the error.
        if (status != 200)
            QTRY_VERIFY(
                shownText(*m_app, QStringLiteral("noticeText")).startsWith(QStringLiteral("Erreur: ")));
        // What every amount on screen is written with.
        QCOMPARE(CurrencyFormatter::format(UserProfile::currencyOf(m_app->providers().auth()->state().user()),
                                           1500),
                 amount);
    }

    // A row that looks pressable does something; the others take no focus and show no chevron.
    void rowsThatOnlyInformAreNotControls_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("actionable");
        QTest::newRow("Langue") << "languageRow" << false;
        QTest::newRow("Confidentialité") << "privacyRow" << false;
        QTest::newRow("Notifications") << "notificationsRow" << true;
        QTest::newRow("Corbeille") << "trashRow" << true;
        QTest::newRow("Se déconnecter") << "logoutRow" << true;
    }

    void rowsThatOnlyInformAreNotControls() {
        QFETCH(QString, row);
        QFETCH(bool, actionable);
        open();
        const QQuickItem* item = m_app->visibleItem(row);
        QVERIFY(item);
        // Focus by Tab and the chevron must agree with each other: a row having just one of them
        // fails for either value of `actionable`.
        QCOMPARE(bool(item->activeFocusOnTab()), actionable);
        // The pointer becomes a bool to compare with `actionable`: "trashRow" needs a visible
        // "trashRowChevron", "languageRow" must have none.
        QCOMPARE(bool(m_app->visibleItem(row + QStringLiteral("Chevron"))), actionable);
    }

    void notificationsLeadToTheBudgetAlertsSwitch() {
        open();
        QVERIFY(click(*m_app, QStringLiteral("notificationsRow")));
        // The switch is on this same screen, so the row navigates nowhere: it hands over the
        // keyboard focus, which may arrive a little after the click.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("budgetAlertsSwitch"))->hasActiveFocus());
    }

    void theVersionLineIsTheBuildsVersion() {
        open();
        QCOMPARE(shownText(*m_app, QStringLiteral("versionLine")), QStringLiteral("Mivora v" MIVORA_VERSION));
        // The macro is a string literal glued to the prefix at compile time. Were it empty, the
        // comparison above would still hold with "Mivora v" on both sides.
        QVERIFY(!QStringLiteral(MIVORA_VERSION).isEmpty());
    }

    void choosingASwatchMovesTheCheckAndStoresTheColour() {
        open();
        QVERIFY(m_app->visibleItem(QStringLiteral("swatch_Vert (Défaut)Check")));

        QVERIFY(click(*m_app, QStringLiteral("swatch_Bleu")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("swatch_BleuCheck")));
        // One check at a time: the new one appearing is not enough, the default's has to go.
        QVERIFY(!m_app->visibleItem(QStringLiteral("swatch_Vert (Défaut)Check")));
        QCOMPARE(storedPrefs().themeColor, std::optional<quint32>(0xFF3B82F6));
        // Picking a colour must not navigate away or reload the app at another place.
        QCOMPARE(m_app->router().location(), QStringLiteral("/settings"));
    }

    void appearanceSwitchChoosesLightOrDark() {
        open();
        // Fixes the starting point, so the first click goes from light to dark whatever mode the
        // app started in.
        m_app->providers().theme()->setMode(ThemeMode::Light);
        QCOMPARE(shownText(*m_app, QStringLiteral("appearanceRowSubtitle")), QStringLiteral("Mode Clair"));

        QVERIFY(click(*m_app, QStringLiteral("appearanceSwitch")));
        QCOMPARE(m_app->providers().theme()->state().mode, ThemeMode::Dark);
        QCOMPARE(shownText(*m_app, QStringLiteral("appearanceRowSubtitle")), QStringLiteral("Mode Sombre"));
        QVERIFY(m_app->visibleItem(QStringLiteral("appearanceSwitch"))->property("checked").toBool());

        QVERIFY(click(*m_app, QStringLiteral("appearanceSwitch")));
        QCOMPARE(m_app->providers().theme()->state().mode, ThemeMode::Light);
        QCOMPARE(shownText(*m_app, QStringLiteral("appearanceRowSubtitle")), QStringLiteral("Mode Clair"));
    }

    // On by default; turned off, the choice is stored for the next run.
    void budgetAlertsSwitchIsStored() {
        open();
        QVERIFY(m_app->visibleItem(QStringLiteral("budgetAlertsSwitch"))->property("checked").toBool());
        QVERIFY(prefs().budgetAlerts);

        QVERIFY(click(*m_app, QStringLiteral("budgetAlertsSwitch")));
        QVERIFY(!prefs().budgetAlerts);
        // Read right after the click, without a retry: the value has to be in the file by the time
        // click() returns.
        QVERIFY(!storedPrefs().budgetAlerts);
        QVERIFY(!m_app->visibleItem(QStringLiteral("budgetAlertsSwitch"))->property("checked").toBool());

        // This time the row around the switch is clicked. It has to flip the value as well, and
        // just once: if row and switch both reacted, the value would end where it began.
        QVERIFY(click(*m_app, QStringLiteral("budgetAlertsRow")));
        QVERIFY(storedPrefs().budgetAlerts);
        QVERIFY(m_app->visibleItem(QStringLiteral("budgetAlertsSwitch"))->property("checked").toBool());
    }

    void twoLongPressesShowThenHideTheDeveloperSection() {
        open();
        QVERIFY(!m_app->visibleItem(QStringLiteral("developerSection")));

        showDeveloperSection();
        QCOMPARE(shownText(*m_app, QStringLiteral("noticeText")), QStringLiteral("Mode développeur activé"));

        QVERIFY(longPress(*m_app, QStringLiteral("versionLine"),
                          [this] { return !m_app->visibleItem(QStringLiteral("developerSection")); }));
        QCOMPARE(shownText(*m_app, QStringLiteral("noticeText")),
                 QStringLiteral("Mode développeur désactivé"));

        // A short click on the same line is not enough to bring the section back.
        QVERIFY(click(*m_app, QStringLiteral("versionLine")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("developerSection")));
    }

    void addressIsValidatedAtSave_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // Empty: the server's address stays stored; "none": the override is removed.
        QTest::addColumn<QString>("stored");

        QTest::newRow("scheme, IPv4 host and port") << "http://192.168.1.10:8000"
                                                    << ""
                                                    << "http://192.168.1.10:8000";
        QTest::newRow("any scheme") << "ftp://files.example.org"
                                    << ""
                                    << "ftp://files.example.org";
        QTest::newRow("host and port without scheme") << "192.168.1.10:8000"
                                                      << "URL invalide"
                                                      << "";
        QTest::newRow("host and path, no colon") << "192.168.1.10/api"
                                                 << "URL invalide"
                                                 << "";
        // The bracket opening the IPv6 host is never closed, so the text fails to parse although
        // it has a scheme.
        QTest::newRow("not a URI at all") << "http://[::1"
                                          << "URL invalide"
                                          << "";
        // The address is not trimmed, whereas the time-out fields accept " 12 " as 12.
        QTest::newRow("leading space, checked as typed") << " http://a.example"
                                                         << "URL invalide"
                                                         << "";
        QTest::newRow("empty removes the override") << ""
                                                    << ""
                                                    << "none";
    }

    void addressIsValidatedAtSave() {
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        open();
        showDeveloperSection();
        // The field starts from the override that open() stored, which is also what has to remain
        // after a refused save.
        QCOMPARE(shownText(*m_app, QStringLiteral("baseUrlField")), m_server->url());

        QVERIFY(typeInto(*m_app, QStringLiteral("baseUrlField"), address));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));

        QCOMPARE(shownText(*m_app, QStringLiteral("baseUrlMessage")), message);
        // A refused address leaves the status line empty, so no success is reported next to the
        // error.
        QCOMPARE(shownText(*m_app, QStringLiteral("statusMessage")),
                 message.isEmpty() ? QStringLiteral("Saved OK") : QString());
        const std::optional<QString> expected = stored == QLatin1String("none") ? std::nullopt
                                                : stored.isEmpty() ? std::optional(m_server->url())
                                                                   : std::optional(stored);
        // Checked in the running app and in the file, since a refused address must reach neither.
        QCOMPARE(prefs().apiBaseUrlOverride, expected);
        QCOMPARE(storedPrefs().apiBaseUrlOverride, expected);
    }

    void timeoutsAreWholeNumbersOfAtLeastOne_data() {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<std::optional<int>>("stored");

        QTest::newRow("30") << "30" << true << std::optional(30);
        QTest::newRow("spaces around") << " 12 " << true << std::optional(12);
        // An accepted save that stores no value, unlike the refused rows below, whose `stored`
        // column is not read.
        QTest::newRow("empty is no value") << "" << true << std::optional<int>();
        QTest::newRow("zero") << "0" << false << std::optional<int>();
        QTest::newRow("negative") << "-5" << false << std::optional<int>();
        // Refused, not rounded to 2.
        QTest::newRow("fraction") << "2.5" << false << std::optional<int>();
        QTest::newRow("words") << "abc" << false << std::optional<int>();
    }

    void timeoutsAreWholeNumbersOfAtLeastOne() {
        QFETCH(QString, connect);
        QFETCH(bool, accepted);
        QFETCH(std::optional<int>, stored);
        open();
        showDeveloperSection();
        QCOMPARE(shownText(*m_app, QStringLiteral("timeoutReceiveField")), QStringLiteral("10"));

        // A new address and an emptied receive time-out go with the connect time-out, or not at all.
        QVERIFY(typeInto(*m_app, QStringLiteral("baseUrlField"), QStringLiteral("http://new.example")));
        // open() stored 10 here. After an accepted save it must be gone, and after a refused one
        // it must still be 10, which tells a save of all fields apart from one that skips just the
        // bad field.
        QVERIFY(typeInto(*m_app, QStringLiteral("timeoutReceiveField"), QString()));
        QVERIFY(typeInto(*m_app, QStringLiteral("timeoutConnectField"), connect));
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));

        // Read once, so the checks below all look at the same state of the file.
        const AppPrefs after = storedPrefs();
        QCOMPARE(shownText(*m_app, QStringLiteral("timeoutConnectMessage")),
                 accepted ? QString() : QStringLiteral("Nombre entier requis"));
        // Empty is a valid entry, so this field has no message even when the connect time-out is
        // refused.
        QCOMPARE(shownText(*m_app, QStringLiteral("timeoutReceiveMessage")), QString());
        if (accepted) {
            QCOMPARE(shownText(*m_app, QStringLiteral("statusMessage")), QStringLiteral("Saved OK"));
            QCOMPARE(after.apiBaseUrlOverride, std::optional<QString>("http://new.example"));
            QCOMPARE(after.apiTimeoutConnect, stored);
            QCOMPARE(after.apiTimeoutReceive, std::optional<int>());
        } else {
            QCOMPARE(shownText(*m_app, QStringLiteral("statusMessage")), QString());
            QCOMPARE(after.apiBaseUrlOverride, std::optional(m_server->url()));
            // Still without a value, as open() left it: a refused "2.5" leaves no trace.
            QCOMPARE(after.apiTimeoutConnect, std::optional<int>());
            QCOMPARE(after.apiTimeoutReceive, std::optional(10));
        }
    }

    void resetEmptiesTheFieldsAndRemovesTheOverrides() {
        open();
        showDeveloperSection();
        // Typed but never saved. The reset has to clear such text too, not just the fields that
        // show a stored value.
        QVERIFY(typeInto(*m_app, QStringLiteral("timeoutSendField"), QStringLiteral("7")));

        QVERIFY(click(*m_app, QStringLiteral("resetButton")));

        for (const char* field :
             {"baseUrlField", "timeoutConnectField", "timeoutReceiveField", "timeoutSendField"})
            QCOMPARE(shownText(*m_app, QString::fromLatin1(field)), QString());
        QCOMPARE(shownText(*m_app, QStringLiteral("statusMessage")), QStringLiteral("Reset OK"));
        const AppPrefs after = storedPrefs();
        QCOMPARE(after.apiBaseUrlOverride, std::optional<QString>());
        QCOMPARE(after.apiTimeoutConnect, std::optional<int>());
        QCOMPARE(after.apiTimeoutReceive, std::optional<int>());
        QCOMPARE(after.apiTimeoutSend, std::optional<int>());

        // Nothing is stored any more; a second reset still reports.
        QVERIFY(click(*m_app, QStringLiteral("saveButton")));
        QVERIFY(click(*m_app, QStringLiteral("resetButton")));
        QCOMPARE(shownText(*m_app, QStringLiteral("statusMessage")), QStringLiteral("Reset OK"));
    }

    void logoutAsksFirstThenRevokesTheToken_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("revocationStatus");

        // The answers are 0 for the cancel button, 1 for Escape and 2 for accepting. The first two
        // rows sign out as well in the end, so they need a revocation status of their own.
        QTest::newRow("Annuler") << 0 << 204;
        QTest::newRow("Escape") << 1 << 204;
        QTest::newRow("Déconnexion") << 2 << 204;
        // The user is signed out on this side even when the backend refuses to revoke the token.
        QTest::newRow("Déconnexion, revocation failing") << 2 << 500;
    }

    void logoutAsksFirstThenRevokesTheToken() {
        QFETCH(int, answer);
        QFETCH(int, revocationStatus);
        open();
        m_server->enqueueFor("/auth/logout",
                             ScriptedReply::json(revocationStatus, revocationStatus == 204 ? "" : "{}"));
        QVERIFY(click(*m_app, QStringLiteral("logoutRow")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));
        QCOMPARE(shownText(*m_app, QStringLiteral("confirmText")),
                 QStringLiteral("Voulez-vous vraiment vous déconnecter ?"));

        if (answer == 0)
            QVERIFY(click(*m_app, QStringLiteral("confirmCancel")));
        else if (answer == 1)
            QTest::keyClick(m_app->window(), Qt::Key_Escape);
        else
            QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));

        // After a refusal the user must still be signed in and on the same screen. The row then
        // signs out for real, so that all rows meet in the checks below.
        if (answer != 2) {
            QTRY_VERIFY(!m_app->visibleItem(QStringLiteral("confirmDialog")));
            // The sign-out has its answer once the question has left the host.
            QTRY_COMPARE(m_app->providers().dialogs()->rowCount(), 0);
            QVERIFY(m_app->providers().auth()->state().isAuthenticated());
            QCOMPARE(m_app->router().location(), QStringLiteral("/settings"));
            // Signing out now: its revocation must be the only request since the sign-in.
            QVERIFY(click(*m_app, QStringLiteral("logoutRow")));
            QTRY_VERIFY(m_app->visibleItem(QStringLiteral("confirmDialog")));
            QVERIFY(click(*m_app, QStringLiteral("confirmAccept")));
        }
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("loginScreen")));
        QVERIFY(!m_app->providers().auth()->state().isAuthenticated());
        // The token must be gone from the store too, not just from memory, or the next start would
        // find it. A missing token reads as an empty text here.
        QCOMPARE(QCoro::waitFor(TokenStorage().readToken()).value_or(QString()), QString());
        // Exactly one logout in every row: had "Annuler" or Escape already sent one, the list
        // would hold two.
        QCOMPARE(m_server->receivedPaths("/auth/"),
                 (QByteArrayList{"/auth/login", "/auth/me", "/auth/logout"}));
        // The revocation has to carry the token it revokes, so the token may not be dropped before
        // that request is built. Being the last request of all, it also shows that nothing was
        // sent after it.
        QCOMPARE(m_server->received().constLast().header("Authorization"), QByteArray("Bearer tok"));
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp file, not in
// a header.
QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
