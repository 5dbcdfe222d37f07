#include "app_window.h"
#include "features/budgets/budget_crossing.h"
#include "task_outcome.h"
#include "task_result.h"
#include "test_server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
Budget budget(const QString& id, const QString& name, double limit, double used) {
    return Budget(id, name, limit, used, {}, 0, 0, QStringLiteral("Mois"));
}

QByteArray budgetsJson(double used, double limit = 30000, const char* name = "Alimentation") {
    // Budget 2 stays at 0 of 20000, so it can raise no alert. QByteArray::number keeps six
    // significant digits: 25500 goes out as written, whereas 1234567 would become 1.23457e+06.
    return QByteArray(R"([{"id":1,"name":")") + name + R"(","limit":)" + QByteArray::number(limit) +
           R"(,"used":)" + QByteArray::number(used) +
           R"(},{"id":2,"name":"Transport","limit":20000,"used":0}])";
}
} // namespace

// The desktop's notification service, reduced to what the app calls: it keeps what it was sent.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QStringList> received;

public slots:
    // The parameter types make up the D-Bus signature that the caller's message has to match, so
    // the unused ones stay in the list. The result grows from 1 with each call, giving distinct
    // ids until init clears the list.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        received.append({appName, QString::number(replacesId), appIcon, summary, body});
        return uint(received.size());
    }
};

// When a saved or deleted transaction brings a budget to 80 % or over its limit: which changes count
// as a crossing, the notice of the window and the desktop notification over the session bus.
class TestBudgetAlerts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;
    NotificationService m_service;
    // The class has no default constructor; this name refers to no open connection until
    // initTestCase assigns the real one.
    QDBusConnection m_serviceBus{QStringLiteral("unset")};

    QueryRegistry& queries() { return *m_app->providers().queries(); }
    QStringList notices() { return m_app->providers().alerts()->notices()->messages(); }

    // A signed-in user whose budgets are held, as by the transaction dialog, with `before` figures.
    std::unique_ptr<QueryWatch> signInHolding(const QByteArray& before) {
        m_app = AppWindow::pastIntroduction(m_server->url());
        // QTRY_VERIFY contains a plain return, which does not compile in a function with a result,
        // hence the lambda; on failure just the lambda ends. The replies are queued after the
        // restore has finished, so start-up can't use them up.
        [&] { QTRY_VERIFY(m_app->providers().auth()->isRestored()); }();
        m_server->enqueue(ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueue(ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        if (resultOf(m_app->providers().auth()->login("ana@example.org", "pw")).failed())
            return nullptr;
        m_server->enqueue(ScriptedReply::json(200, before));
        // The reply is queued before the watch exists, because holding the provider is what gets
        // the budgets fetched. The data must be there before returning: it is the earlier side of
        // the comparison.
        auto watch = std::make_unique<QueryWatch>(queries().budgetsProvider());
        [&] { QTRY_VERIFY(queries().budgetsProvider()->hasData()); }();
        return watch;
    }

    // A transaction was saved; the dialog that held the budgets closes at once.
    void saveTransaction(std::unique_ptr<QueryWatch> dialog, int status, const QByteArray& after) {
        m_server->enqueue(ScriptedReply::json(status, after));
        queries().transactionSaved();
        // The watch comes in by value so that it can end here, right after the change is reported;
        // the alert must not depend on the dialog staying open. The wait below ends on a
        // successful refetch and on a failed one alike.
        dialog.reset();
        QTRY_VERIFY(!queries().budgetsProvider()->loading());
    }

private slots:
    void initTestCase() {
        m_serviceBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("notifications"));
        QVERIFY(m_serviceBus.isConnected());
        QVERIFY(m_serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service,
                                            QDBusConnection::ExportAllSlots));
    }

    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        // Fails if another program already owns the name, so the tests need a session bus without
        // a running notification service.
        QVERIFY(m_serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        m_service.received.clear();
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        // The rule and text tests create no window, hence the null check. The logout comes while
        // the server still exists.
        if (m_app && m_app->providers().auth()->state().isAuthenticated())
            resultOf(m_app->providers().auth()->logout());
        m_app.reset();
        m_server.reset();
        m_serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void crossing_data() {
        QTest::addColumn<QList<Budget>>("before");
        QTest::addColumn<QList<Budget>>("after");
        QTest::addColumn<QList<BudgetCrossing>>("crossings");
        QTest::addColumn<QString>("currency");

        // 20000 of 30000 is about 67 %, the starting point of several rows; the threshold lies at
        // 24000.
        const Budget below = budget("1", "Alimentation", 30000, 20000);
        QTest::newRow("below to 80 %")
            << QList{below} << QList{budget("1", "Alimentation", 30000, 25500)}
            << QList<BudgetCrossing>{{"Alimentation", BudgetLevel::Threshold, 25500, 30000}}
            << QStringLiteral("Ar");
        QTest::newRow("below to over")
            << QList{below} << QList{budget("1", "Alimentation", 30000, 31500)}
            << QList<BudgetCrossing>{{"Alimentation", BudgetLevel::Over, 31500, 30000}}
            << QStringLiteral("Ar");
        QTest::newRow("80 % to over")
            << QList{budget("1", "Alimentation", 30000, 25500)}
            << QList{budget("1", "Alimentation", 30000, 30001)}
            << QList<BudgetCrossing>{{"Alimentation", BudgetLevel::Over, 30001, 30000}}
            << QStringLiteral("Ar");
        QTest::newRow("exactly 80 %")
            << QList{below} << QList{budget("1", "Alimentation", 30000, 24000)}
            << QList<BudgetCrossing>{{"Alimentation", BudgetLevel::Threshold, 24000, 30000}}
            << QStringLiteral("Ar");
        // 30000 of 30000 is 100 % but still Threshold, the level it had at 25500, and a crossing
        // needs a rise in level.
        QTest::newRow("used = limit is not over") << QList{budget("1", "Alimentation", 30000, 25500)}
                                                  << QList{budget("1", "Alimentation", 30000, 30000)}
                                                  << QList<BudgetCrossing>{} << QStringLiteral("Ar");
        QTest::newRow("already over stays silent") << QList{budget("1", "Alimentation", 30000, 31000)}
                                                   << QList{budget("1", "Alimentation", 30000, 35000)}
                                                   << QList<BudgetCrossing>{} << QStringLiteral("Ar");
        QTest::newRow("still below") << QList{below} << QList{budget("1", "Alimentation", 30000, 23999)}
                                     << QList<BudgetCrossing>{} << QStringLiteral("Ar");
        QTest::newRow("going down is no crossing")
            << QList{budget("1", "Alimentation", 30000, 31000)} << QList{below} << QList<BudgetCrossing>{}
            << QStringLiteral("Ar");
        // The id is unchanged and 31500 would be over; the different name alone prevents the
        // crossing.
        QTest::newRow("renamed") << QList{below} << QList{budget("1", "Courses", 30000, 31500)}
                                 << QList<BudgetCrossing>{} << QStringLiteral("Ar");
        QTest::newRow("deleted") << QList{below, budget("2", "Transport", 100, 0)}
                                 << QList{budget("2", "Transport", 100, 0)} << QList<BudgetCrossing>{}
                                 << QStringLiteral("Ar");
        QTest::newRow("created already over") << QList<Budget>{} << QList{budget("1", "Alimentation", 10, 50)}
                                              << QList<BudgetCrossing>{} << QStringLiteral("Ar");
        // With nothing used the level is Below; 500 then goes straight to Over, as a limit of 0
        // leaves no 80 % stage in between.
        QTest::newRow("limit 0: any use is over")
            << QList{budget("1", "Cadeaux", 0, 0)} << QList{budget("1", "Cadeaux", 0, 500)}
            << QList<BudgetCrossing>{{"Cadeaux", BudgetLevel::Over, 500, 0}} << QStringLiteral("Ar");
        // Transport is expected first although it comes second both by name and by id.
        QTest::newRow("two budgets, in list order")
            << QList{budget("2", "Transport", 100, 0), below}
            << QList{budget("2", "Transport", 100, 150), budget("1", "Alimentation", 30000, 27000)}
            << QList<BudgetCrossing>{{"Transport", BudgetLevel::Over, 150, 100},
                                     {"Alimentation", BudgetLevel::Threshold, 27000, 30000}}
            << QStringLiteral("Ar");
        // Decided on the amounts as written: 0.1 + 0.2 of 0.30 € is no overrun.
        QTest::newRow("over only below the cent")
            << QList{budget("1", "Bus", 0.3, 0.2)} << QList{budget("1", "Bus", 0.3, 0.1 + 0.2)}
            << QList<BudgetCrossing>{{"Bus", BudgetLevel::Threshold, 0.1 + 0.2, 0.3}} << QStringLiteral("€");
    }

    void crossing() {
        QFETCH(QList<Budget>, before);
        QFETCH(QList<Budget>, after);
        QFETCH(QList<BudgetCrossing>, crossings);
        QFETCH(QString, currency);
        QCOMPARE(BudgetCrossings::between(before, after, currency), crossings);
    }

    void alertTexts() {
        // 25500 / 30000 gives 85 %; over the limit the text names the excess instead, 31500 -
        // 30000 = 1500.
        QCOMPARE(BudgetCrossings::alertText({"Alimentation", BudgetLevel::Threshold, 25500, 30000}, "Ar"),
                 QStringLiteral("« Alimentation » : 85% du budget utilisé"));
        QCOMPARE(BudgetCrossings::alertText({"Alimentation", BudgetLevel::Over, 31500, 30000}, "Ar"),
                 QString::fromUtf8("« Alimentation » dépassé de 1\u202F500 Ar"));
    }

    void aCrossingShowsANoticeAndADesktopNotification_data() {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("80 %") << budgetsJson(25500) << "« Alimentation » : 85% du budget utilisé";
        QTest::newRow("over") << budgetsJson(31500)
                              << QString::fromUtf8("« Alimentation » dépassé de 1\u202F500 Ar");
    }

    void aCrossingShowsANoticeAndADesktopNotification() {
        QFETCH(QByteArray, after);
        QFETCH(QString, message);
        auto dialog = signInHolding(budgetsJson(20000));
        QVERIFY(dialog);

        saveTransaction(std::move(dialog), 200, after);
        QCOMPARE(notices(), QStringList{message});
        // The notice is already listed once the refetch has ended, but the notification crosses
        // the bus and may arrive later.
        QTRY_COMPARE(m_service.received.size(), 1);
        // The id 0 asks for a new notification instead of replacing one.
        QCOMPARE(m_service.received.first(),
                 (QStringList{"Mivora", "0", "mivora", "Alerte de budget", message}));

        // Dismissed, it is gone; the next change with no crossing shows nothing more.
        AlertNoticeList* list = m_app->providers().alerts()->notices();
        // dismiss takes the notice's id, not its row, so the id is read from the model first.
        list->dismiss(list->data(list->index(0), AlertNoticeList::NoticeIdRole).toInt());
        QVERIFY(notices().isEmpty());
        // The same figures come back, so the level before and after is equal. The dialog's watch
        // is gone, so a new one holds the provider during this refetch.
        m_server->enqueue(ScriptedReply::json(200, after));
        QueryWatch screen(queries().budgetsProvider());
        queries().transactionDeleted();
        QTRY_VERIFY(!queries().budgetsProvider()->loading());
        QVERIFY(notices().isEmpty());
        QCOMPARE(m_service.received.size(), 1);
    }

    void nothingWhenSwitchedOffOrWhenTheRefetchFails_data() {
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<int>("status");
        QTest::newRow("switched off") << false << 200;
        QTest::newRow("refetch fails") << true << 500;
    }

    void nothingWhenSwitchedOffOrWhenTheRefetchFails() {
        QFETCH(bool, switchedOn);
        QFETCH(int, status);
        auto dialog = signInHolding(budgetsJson(20000));
        QVERIFY(dialog);
        // Set after the sign-in because signInHolding creates the window, and before the save
        // whose crossing it has to silence. 31500 would be Over in both rows, so each row has a
        // single reason for silence.
        m_app->providers().prefs()->setBudgetAlerts(switchedOn);

        saveTransaction(std::move(dialog), status, budgetsJson(31500));
        QVERIFY(notices().isEmpty());
        // A notification would have been sent before the refetch ended: none is on its way.
        QCOMPARE(m_service.received.size(), 0);
    }

    // Without a notification service on the bus the notice still shows, and nothing fails.
    void noNotificationServiceIsNoError() {
        // The object stays exported, but without the name the app's call finds no receiver.
        // cleanup releases the name again and ignores the result.
        m_serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        auto dialog = signInHolding(budgetsJson(20000));
        QVERIFY(dialog);
        saveTransaction(std::move(dialog), 200, budgetsJson(31500));
        QCOMPARE(notices().size(), 1);
        QCOMPARE(m_service.received.size(), 0);
    }

    void signingOutClearsTheNotices() {
        auto dialog = signInHolding(budgetsJson(20000));
        QVERIFY(dialog);
        saveTransaction(std::move(dialog), 200, budgetsJson(31500));
        QCOMPARE(notices().size(), 1);
        QVERIFY(!resultOf(m_app->providers().auth()->logout()).failed());
        QVERIFY(notices().isEmpty());
    }
};

QTEST_MAIN(TestBudgetAlerts)
#include "tst_budget_alerts.moc"
