#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// The journal screen on the real root QML, for a user signed in against a scripted loopback server.
class TestHistoryScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    void open(ScriptedReply history) {
        m_server->enqueueFor("/history/", std::move(history));
        m_server->enqueueFor("/auth/login", ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueueFor("/auth/me", ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        m_app->router().push(QStringLiteral("/history"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("historyScreen")));
    }

    // A text inside the journal card at `row`.
    QString cardText(int row, const char* objectName) const {
        if (QLatin1String(objectName).startsWith(QLatin1String("change_"))) {
            const QQuickItem* line = m_app->visibleItem(
                QStringLiteral("journalEntry_%1_%2").arg(row).arg(QLatin1String(objectName)));
            return line ? line->property("text").toString() : QStringLiteral("<none>");
        }
        const QQuickItem* card = m_app->visibleItem(QStringLiteral("journalEntry_%1").arg(row));
        const QQuickItem* item = card ? card->findChild<QQuickItem*>(QLatin1String(objectName)) : nullptr;
        return item && item->isVisible() ? item->property("text").toString() : QStringLiteral("<none>");
    }

private slots:
    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        m_app.reset();
        m_server.reset();
    }

    void anEmptyJournalSaysSo() {
        open(ScriptedReply::json(200, "[]"));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("emptyHistory")),
                     QStringLiteral("Aucun historique disponible"));
        QCOMPARE(shownText(*m_app, QStringLiteral("pageTitle")), QStringLiteral("Historique des mouvements"));
    }

    void aFailureShowsTheError() {
        open(ScriptedReply::json(200, R"({"not":"a list"})"));
        QTRY_VERIFY(shownText(*m_app, QStringLiteral("historyError")).startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("emptyHistory")));
    }

    void entriesShowKindTimeDescriptionAndChanges() {
        open(ScriptedReply::json(200, R"([
            {"id":3,"action_type":"UPDATE_TRANSACTION","description":"Transaction « Eau » modifiée",
             "timestamp":"2024-03-05T23:30:00Z","created_at":"2024-03-05T23:30:00Z",
             "changes":[{"field":"amount","before":1500,"after":2000},
                        {"field":"designation","before":"Eau","after":"Électricité"},
                        {"field":"isImprevu","before":false,"after":true}]},
            {"id":2,"action_type":"update_budget","timestamp":"2024-03-05T14:07:00+03:00",
             "created_at":"2024-03-05T11:07:00Z"},
            {"id":1,"action_type":"UPDATE_BUDGET","description":"Budget « Loyer » modifié",
             "timestamp":"2024-03-04T08:00:00","created_at":"2024-03-04T08:00:00Z"}])"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalEntry_2")));

        QCOMPARE(cardText(0, "journalLabel"), QStringLiteral("Modif. Transaction"));
        QCOMPARE(cardText(0, "journalTime"), QStringLiteral("05/03/2024 23:30"));
        QCOMPARE(cardText(0, "journalDescription"), QStringLiteral("Transaction « Eau » modifiée"));
        QCOMPARE(cardText(0, "change_0"), QStringLiteral("Montant : 1\u202F500 Ar → 2\u202F000 Ar"));
        QCOMPARE(cardText(0, "change_1"), QStringLiteral("Catégorie : Eau → Électricité"));
        QCOMPARE(cardText(0, "change_2"), QStringLiteral("Imprévu : non → oui"));

        // An unknown spelling is Info; no description leaves its line empty; no changes, no lines.
        QCOMPARE(cardText(1, "journalLabel"), QStringLiteral("Info"));
        QCOMPARE(cardText(1, "journalTime"), QStringLiteral("05/03/2024 14:07"));
        QCOMPARE(cardText(1, "journalDescription"), QString());
        QCOMPARE(cardText(1, "change_0"), QStringLiteral("<none>"));

        QCOMPARE(cardText(2, "journalLabel"), QStringLiteral("Modif. Budget"));
        const QQuickItem* card = m_app->visibleItem(QStringLiteral("journalEntry_2"));
        const QColor amber = card->findChild<QQuickItem*>("journalIcon")->property("color").value<QColor>();
        QCOMPARE(amber.hue(), QColor::fromRgba(0xFFFFC107).hue());

        QVERIFY(click(*m_app, QStringLiteral("backButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }
};

QTEST_MAIN(TestHistoryScreen)
#include "tst_history_screen.moc"
