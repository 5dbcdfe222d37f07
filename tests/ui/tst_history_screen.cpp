/*
 * Plays a signed-in session through the whole application window and checks what the journal shows
 * for an empty page, a malformed reply, mixed entries and paging. A test hands the journal's first
 * page to open(), which signs in and navigates; the test then finds items by object name and
 * compares their texts. Replies are queued ahead of the requests that take them, so the order of
 * queueing and waiting matters throughout.
 */
#include "app_window.h"
#include "task_outcome.h"
#include "test_server.h"
#include "ui_actions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

// The journal screen on the real root QML, for a user signed in against a scripted loopback server.
class TestHistoryScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<AppWindow> m_app;

    // Signs in, lets the dashboard read its few latest entries, then opens the journal, whose first
    // page is `history`.
    void open(ScriptedReply history) {
        // Taken by the dashboard, which asks the same path as the journal; the test's own page
        // must not be spent on it.
        m_server->enqueueFor("/history/", ScriptedReply::json(200, page({})));
        m_server->enqueueFor("/auth/login", ScriptedReply::json(200, R"({"access_token":"tok"})"));
        m_server->enqueueFor("/auth/me", ScriptedReply::json(200, R"({"first_name":"Ana","currency":"Ar"})"));
        m_app = AppWindow::pastIntroduction(m_server->url());
        m_app->load();
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        QVERIFY(QCoro::waitFor(m_app->providers().auth()->login("ana@example.org", "pw")));
        // Once this request has arrived, the page queued next is left for the journal. Pushing the
        // route earlier would let two requests compete for the replies.
        QTRY_COMPARE(m_server->receivedPaths().count("/history/"), 1);
        m_server->enqueueFor("/history/", std::move(history));
        m_app->router().push(QStringLiteral("/history"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("historyScreen")));
    }

    // A journal page holding the entries `ids`, newest first, and the cursor of the next one.
    static QByteArray page(const QList<int>& ids, const QString& next = {}) {
        QJsonArray items;
        for (int id : ids)
            items.append(QJsonObject{{"id", id},
                                     {"action_type", "CREATE_TRANSACTION"},
                                     {"description", QStringLiteral("Entrée %1").arg(id)},
                                     {"timestamp", "2024-03-05T10:00:00Z"},
                                     {"created_at", "2024-03-05T10:00:00Z"}});
        // An empty cursor is sent as JSON null, which marks the last page; a given one, such as
        // c1, goes out as a string.
        return QJsonDocument(QJsonObject{{"items", items}, {"next", next.isEmpty() ? QJsonValue() : next}})
            .toJson(QJsonDocument::Compact);
    }

    // The query of the last journal page asked for.
    QUrlQuery lastPageQuery() const {
        // Walks back from the newest request, skipping other paths, so the first match is the
        // latest page; with no match the query is empty.
        for (auto request = m_server->received().crbegin(); request != m_server->received().crend();
             ++request) {
            if (request->path == "/history/")
                return QUrlQuery(QString::fromUtf8(request->query));
        }
        return {};
    }

    // Consecutive ids from `from` downwards: (70, 50) gives 70 to 21, both included.
    static QList<int> countingDown(int from, int count) {
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids.append(from - i);
        return ids;
    }

    // A text inside the journal card at `row`.
    QString cardText(int row, const char* objectName) const {
        // Change lines are looked up in the whole window under a name that includes the row, such
        // as journalEntry_0_change_1; the other texts are searched for below the card itself. A
        // missing or hidden item gives a marker text, which keeps it apart from a visible item
        // whose text is empty.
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
    // A token left in storage by an earlier test could open the application signed in. failureOf()
    // gives an empty string on success.
    void init() {
        QCOMPARE(failureOf(TokenStorage().deleteToken()), QString());
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup() {
        // The window goes first, while the server it talks to still exists.
        m_app.reset();
        m_server.reset();
    }

    void anEmptyJournalSaysSo() {
        open(ScriptedReply::json(200, page({})));
        QTRY_COMPARE(shownText(*m_app, QStringLiteral("emptyHistory")),
                     QStringLiteral("Aucun historique disponible"));
        QCOMPARE(shownText(*m_app, QStringLiteral("pageTitle")), QStringLiteral("Historique des mouvements"));
    }

    // Status 200 with valid JSON but no items list: the error has to come from reading the body,
    // and it must not be mistaken for an empty journal.
    void aFailureShowsTheError() {
        open(ScriptedReply::json(200, R"({"not":"a list"})"));
        QTRY_VERIFY(shownText(*m_app, QStringLiteral("historyError")).startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(!m_app->visibleItem(QStringLiteral("emptyHistory")));
    }

    void entriesShowKindTimeDescriptionAndChanges() {
        open(ScriptedReply::json(200, R"({"next":null,"items":[
            {"id":3,"action_type":"UPDATE_TRANSACTION","description":"Transaction « Eau » modifiée",
             "timestamp":"2024-03-05T23:30:00Z","created_at":"2024-03-05T23:30:00Z",
             "changes":[{"field":"amount","before":1500,"after":2000},
                        {"field":"designation","before":"Eau","after":"Électricité"},
                        {"field":"isImprevu","before":false,"after":true}]},
            {"id":2,"action_type":"update_budget","timestamp":"2024-03-05T14:07:00+03:00",
             "created_at":"2024-03-05T11:07:00Z"},
            {"id":1,"action_type":"UPDATE_BUDGET","description":"Budget « Loyer » modifié",
             "timestamp":"2024-03-04T08:00:00","created_at":"2024-03-04T08:00:00Z"}]})"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalEntry_2")));

        QCOMPARE(cardText(0, "journalLabel"), QStringLiteral("Modif. Transaction"));
        // In local time: the suite runs three hours east of UTC.
        QCOMPARE(cardText(0, "journalTime"), QStringLiteral("06/03/2024 02:30"));
        QCOMPARE(cardText(0, "journalDescription"), QStringLiteral("Transaction « Eau » modifiée"));
        // Thousands are split by U+202F, the narrow no-break space, and the currency is that of
        // the user signed in by open().
        QCOMPARE(cardText(0, "change_0"), QStringLiteral("Montant : 1\u202F500 Ar → 2\u202F000 Ar"));
        QCOMPARE(cardText(0, "change_1"), QStringLiteral("Catégorie : Eau → Électricité"));
        QCOMPARE(cardText(0, "change_2"), QStringLiteral("Imprévu : non → oui"));

        // An unknown spelling is Info; no description leaves its line empty; no changes, no lines.
        QCOMPARE(cardText(1, "journalLabel"), QStringLiteral("Info"));
        // 14:07 at +03:00 is 11:07 UTC, which the suite's zone turns back into 14:07.
        QCOMPARE(cardText(1, "journalTime"), QStringLiteral("05/03/2024 14:07"));
        QCOMPARE(cardText(1, "journalDescription"), QString());
        QCOMPARE(cardText(1, "change_0"), QStringLiteral("<none>"));

        QCOMPARE(cardText(2, "journalLabel"), QStringLiteral("Modif. Budget"));
        const QQuickItem* card = m_app->visibleItem(QStringLiteral("journalEntry_2"));
        const QColor amber = card->findChild<QQuickItem*>("journalIcon")->property("color").value<QColor>();
        // Hue alone is compared, 45 degrees for this amber, so a different opacity or brightness
        // of the icon would still pass.
        QCOMPARE(amber.hue(), QColor::fromRgba(0xFFFFC107).hue());

        QVERIFY(click(*m_app, QStringLiteral("backButton")));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("dashboardScreen")));
    }

    // Pages of 50: reaching the end of the list reads the next page after the last cursor, with a
    // loading row meanwhile, until the page that has no next.
    void scrollingToTheEndReadsTheNextPage() {
        open(ScriptedReply::json(200, page(countingDown(120, 50), QStringLiteral("c1"))));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalEntry_0")));
        // One request from the dashboard, one for the first page: nothing further is read before
        // the list is scrolled.
        QCOMPARE(m_server->receivedPaths().count("/history/"), 2);
        QCOMPARE(lastPageQuery().queryItemValue("limit", QUrl::FullyDecoded), QStringLiteral("50"));

        ScriptedReply second = ScriptedReply::json(200, page(countingDown(70, 50), QStringLiteral("c2")));
        // The reply stays on the server until release(), so the loading row can be seen while the
        // request is pending.
        second.held = true;
        m_server->enqueueFor("/history/", second);
        QQuickItem* list = m_app->visibleItem(QStringLiteral("journalList"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(m_server->heldCount(), 1);
        const QUrlQuery asked = lastPageQuery();
        QCOMPARE(asked.queryItemValue("before", QUrl::FullyDecoded), QStringLiteral("c1"));
        QCOMPARE(asked.queryItemValue("limit", QUrl::FullyDecoded), QStringLiteral("50"));
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalLoadingMore")));
        m_server->release();

        // Queued before the next wait runs the event loop, so it is in place whenever the list
        // asks. It carries ids 20 to 1 and no cursor.
        m_server->enqueueFor("/history/", ScriptedReply::json(200, page(countingDown(20, 20))));
        QTRY_COMPARE(list->property("count").toInt(), 100);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(list->property("count").toInt(), 120);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // Ids run from 120 down without a gap, so a row shows id 120 minus its index: row 119 is
        // entry 1.
        QTRY_VERIFY(m_app->visibleItem(QStringLiteral("journalEntry_119")));
        QCOMPARE(cardText(119, "journalDescription"), QStringLiteral("Entrée 1"));
        QVERIFY(!m_app->visibleItem(QStringLiteral("journalLoadingMore")));
        // The dashboard's request plus three pages of 50, 50 and 20 entries; a fifth would mean
        // the list read on past the null cursor.
        QCOMPARE(m_server->receivedPaths().count("/history/"), 4);
    }
};

QTEST_MAIN(TestHistoryScreen)
#include "tst_history_screen.moc"
