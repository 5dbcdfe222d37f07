/*
 * Follows one budget, Alimentation, from its creation to its deletion, and checks the percentages,
 * colours, notices and totals after each expense. initTestCase() signs a fresh account in without
 * the forms, then a single long test function carries the whole story, so each step relies on the
 * amounts spent before it. Expenses go through the interface with spend(), which ends on the
 * budgets screen where the next checks are made. Each alert is closed before the next expense,
 * because the notices are compared as a complete list.
 */
#include "app_window.h"
#include "journey.h"
#include "server_process.h"
#include "task_outcome.h"
#include "task_result.h"
#include "ui_actions.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

using namespace UiActions;

namespace {
// Builds an amount as the screens show it: "1 500" gets a narrow no-break space (U+202F) between
// its digits. The suffix is added after the replacement, so its own space stays as written.
QString ar(const char* amount) {
    return QString::fromUtf8(amount).replace(u' ', QChar(0x202F)) + QStringLiteral(" Ar");
}
} // namespace

// A new user against the real reference server plans a budget, sees it consumed by real expenses,
// is alerted at 80 % and at the overrun, then changes and deletes it.
class TestBudgetsJourney : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<AppWindow> m_app;

    QQuickItem* item(const QString& objectName) const { return m_app->visibleItem(objectName); }
    // The item must already be visible, since the pointer is used without a check; callers wait
    // for the row or its text first.
    QColor colourOf(const QString& objectName) const {
        return item(objectName)->property("color").value<QColor>();
    }
    // Read again at each comparison, because screenshots() switches the mode; it ends in the light
    // one, which the colour checks then rely on.
    ThemeData theme() const { return m_app->providers().theme()->current(); }

    // An expense of today, added as a user adds it: the transactions screen's "Dépense" dialog, counted
    // against the named budget, or as an unforeseen expense with that description. Back on the budgets
    // screen afterwards.
    bool spend(const QString& category, const QString& amount, bool unforeseen = false) {
        // The QTRY macros leave a function with a bare return, which a function returning bool
        // cannot use, so the wait is reported as a value.
        const auto wait = [this](const char* objectName) {
            return QTest::qWaitFor(
                [this, objectName] { return item(QString::fromUtf8(objectName)) != nullptr; }, 15000);
        };
        if (!click(*m_app, QStringLiteral("navItem_Transac.")) || !wait("transactionsListScreen") ||
            !click(*m_app, QStringLiteral("expenseButton")) || !wait("budgetField"))
            return false;
        // The choice is clicked by its index in the field's model, as the items are named
        // budgetField_0, budgetField_1 and so on. An unknown category gives -1 and makes spend()
        // return false.
        const QStringList choices = item(QStringLiteral("budgetField"))->property("model").toStringList();
        // The last choice is "Imprévu".
        const qsizetype choice = unforeseen ? choices.size() - 1 : choices.indexOf(category);
        if (choice < 0 || !click(*m_app, QStringLiteral("budgetField")) ||
            !click(*m_app, QStringLiteral("budgetField_%1").arg(choice)))
            return false;
        // For an unforeseen expense, category is no budget name but the description typed by the
        // user.
        if (unforeseen && (!typeInto(*m_app, QStringLiteral("imprevuField"), category) ||
                           !typeInto(*m_app, QStringLiteral("noteField"), QStringLiteral("Ordonnance"))))
            return false;
        // The dialog has to disappear before the navigation is clicked, so the caller never looks
        // at the budgets while the form is still open.
        return typeInto(*m_app, QStringLiteral("amountField"), amount) &&
               click(*m_app, QStringLiteral("saveButton")) &&
               QTest::qWaitFor([this] { return !item(QStringLiteral("transactionFormDialog")); }, 15000) &&
               click(*m_app, QStringLiteral("navItem_Budgets")) && wait("budgetsListScreen");
    }

    QStringList notices() const { return m_app->providers().alerts()->notices()->messages(); }

    // Takes the same picture in both modes, as name-light and name-dark. Waiting for the polish
    // lets pending layout work finish before the capture.
    void screenshots(const QString& name, const QRect& area = {}) {
        for (const auto mode : {ThemeMode::Light, ThemeMode::Dark}) {
            m_app->providers().theme()->setMode(mode);
            QQuickTest::qWaitForPolish(m_app->window());
            m_app->screenshot(QStringLiteral("%1-%2").arg(name, mode == ThemeMode::Light ? "light" : "dark"),
                              area);
        }
        m_app->providers().theme()->setMode(ThemeMode::Light);
    }

    // Gives focus to one control so that the page scrolls to it, then clicks objectName, which may
    // be another item: the budget's row is clicked after its Edit control has received focus.
    // Returns false if the control to focus is not visible.
    bool clickInView(const QString& objectName, const QString& focusName) {
        QQuickItem* focus = item(focusName);
        if (!focus)
            return false;
        // The page's height must be laid out before it can scroll to the control.
        QQuickTest::qWaitForPolish(m_app->window());
        focus->forceActiveFocus(Qt::TabFocusReason);
        // The scroll moves the items, so the layout must settle again before the click position is
        // worked out.
        QQuickTest::qWaitForPolish(m_app->window());
        return click(*m_app, objectName);
    }

private slots:
    void initTestCase() {
        const QString failure = startAfresh(m_server, m_data);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_app = AppWindow::pastIntroduction(m_server.baseUrl().toString());
        m_app->load();
        // Registration and sign-in wait until the restoring of a stored session is over, so that
        // the two do not overlap.
        QTRY_VERIFY(m_app->providers().auth()->isRestored());
        AuthHolder* auth = m_app->providers().auth();
        QVERIFY(!resultOf(auth->registerAccount("ana@example.org", "correct horse", "Ar", "Ana", "Rakoto",
                                                "register-ana"))
                     .failed());
        QVERIFY(!resultOf(auth->login("ana@example.org", "correct horse")).failed());
        QTRY_VERIFY(item(QStringLiteral("dashboardScreen")));
    }

    // Behind the validating proxy, the test's requests and replies must match the OpenAPI document.
    void cleanup() {
        const QString breaches = contractBreaches(m_server);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
    }

    void cleanupTestCase() {
        // m_app is still null if initTestCase() failed before creating it, and this function runs
        // even then.
        if (m_app && m_app->providers().auth()->state().isAuthenticated())
            resultOf(m_app->providers().auth()->logout());
        m_app.reset();
        m_server.stop();
    }

    void planConsumeBeAlertedEditDelete() {
        QVERIFY(click(*m_app, QStringLiteral("navItem_Budgets")));
        QTRY_VERIFY(item("noBudgets"));

        // A budget planned through the dialog: 2500 Ar a kilo, 12 kilos a month.
        QVERIFY(click(*m_app, "newBudgetButton"));
        QTRY_VERIFY(item("budgetFormDialog"));
        QVERIFY(typeInto(*m_app, "budgetNameField", "Alimentation"));
        QVERIFY(typeInto(*m_app, "budgetUnitField", "kg"));
        QVERIFY(typeInto(*m_app, "budgetUnitPriceField", "2500"));
        QVERIFY(typeInto(*m_app, "budgetQuantityField", "12"));
        // The limit is never typed: the form works it out as 2500 × 12 = 30000.
        QCOMPARE(shownText(*m_app, "budgetLimitField"), QStringLiteral("30000"));
        screenshots(QStringLiteral("budget-dialog"));
        QVERIFY(click(*m_app, "budgetSaveButton"));
        QTRY_VERIFY(item("budgetRow_Alimentation"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        // Two more, so the screen shows a budget in each state.
        BudgetsRepository& budgets = m_app->providers().budgetsRepository();
        // Limits that fit their quantity and unit price: 20 × 1000 = 20000 and 1 × 50000 = 50000.
        // With Alimentation's 30000 they make the total of 100 000 checked further down.
        QVERIFY(!resultOf(budgets.create("Transport", "Mois", "", 20000, 20, 1000, "transport")).failed());
        QVERIFY(!resultOf(budgets.create("Loyer", "Mois", "", 50000, 1, 50000, "loyer")).failed());
        // These two budgets did not go through the dialog, so the list must be told to fetch again
        // before their rows can appear.
        m_app->providers().queries()->budgetsProvider()->invalidate();
        QTRY_VERIFY(item("budgetRow_Loyer"));

        // After these, Alimentation stands at 20000 / 30000 = 67 %, Transport at 17000 / 20000 =
        // 85 % and Loyer at 10000 / 50000 = 20 %. Only Transport is past 80 %, hence the single
        // notice.
        QVERIFY(spend("Alimentation", "20000"));
        QVERIFY(spend("Transport", "17000"));
        QVERIFY(spend("Loyer", "10000"));
        QTRY_COMPARE(shownText(*m_app, "budgetRow_AlimentationTrackingPercent"), QStringLiteral("67%"));
        QCOMPARE(colourOf("budgetRow_AlimentationBadge"), ThemeData::tint(theme().income));
        QTRY_COMPARE(notices(), QStringList{QStringLiteral("« Transport » : 85% du budget utilisé")});
        QTRY_VERIFY(item("budgetAlert"));
        // Closing the alert also empties the notices; the next comparison therefore expects the
        // new one alone.
        QVERIFY(click(*m_app, "budgetAlertClose"));
        QTRY_VERIFY(notices().isEmpty());

        // 25 500 of 30 000: the threshold.
        QVERIFY(spend("Alimentation", "5500"));
        QTRY_COMPARE(notices(), QStringList{QStringLiteral("« Alimentation » : 85% du budget utilisé")});
        QTRY_VERIFY(item("budgetAlert"));
        QCOMPARE(shownText(*m_app, "budgetAlertText"),
                 QStringLiteral("« Alimentation » : 85% du budget utilisé"));
        QTRY_COMPARE(shownText(*m_app, "budgetRow_AlimentationTrackingPercent"), QStringLiteral("85%"));
        QCOMPARE(colourOf("budgetRow_AlimentationTrackingPercent"), theme().warningText);
        QCOMPARE(colourOf("budgetRow_AlimentationBadge"), ThemeData::tint(theme().warning));
        QVERIFY(click(*m_app, "budgetAlertClose"));
        QTRY_VERIFY(!item("budgetAlert"));

        // 31 500 of 30 000: over by 1 500.
        QVERIFY(spend("Alimentation", "6000"));
        QVERIFY(spend("Pharmacie", "8000", true));
        // The unforeseen expense belongs to no budget and raises no notice, so the overrun is the
        // only one expected.
        const QString overrun = QString::fromUtf8("« Alimentation » dépassé de ") + ar("1 500");
        QTRY_COMPARE(notices(), QStringList{overrun});
        QTRY_VERIFY(item("budgetAlert"));
        QTRY_COMPARE(shownText(*m_app, "budgetRow_AlimentationTrackingPercent"), QStringLiteral("105%"));
        QCOMPARE(colourOf("budgetRow_AlimentationTrackingPercent"), theme().expenseText);
        QCOMPARE(colourOf("budgetRow_AlimentationBadge"), ThemeData::tint(theme().expense));
        QTRY_VERIFY(item("unforeseenRow_Pharmacie"));
        QCOMPARE(shownText(*m_app, "overrunRow_Dépassement: AlimentationAmount"), ar("1 500"));
        // The overrun counts as unforeseen: 1 500 + 8 000 for Pharmacie = 9 500.
        QCOMPARE(shownText(*m_app, "unforeseenTotal"), ar("9 500"));
        // Used is 31 500 + 17 000 + 10 000 = 58 500, which leaves 41 500 of 100 000. Pharmacie's 8
        // 000 is not part of it, while Alimentation's overrun is.
        QCOMPARE(shownText(*m_app, "summaryRemaining"), ar("41 500"));
        QCOMPARE(shownText(*m_app, "summaryUsed"), ar("58 500"));
        QCOMPARE(shownText(*m_app, "summaryLimit"), ar("100 000"));
        screenshots(QStringLiteral("budget-alert"));
        QVERIFY(click(*m_app, "budgetAlertClose"));
        QTRY_VERIFY(!item("budgetAlert"));
        screenshots(QStringLiteral("budgets-screen"));
        // Focus brings the row into view for the next pictures.
        item("unforeseenRow_Pharmacie")->forceActiveFocus(Qt::TabFocusReason);
        screenshots(QStringLiteral("budgets-screen-unforeseen"));

        // Raised to 14 kilos: 31 500 of 35 000 is back at the threshold, no overrun any more.
        QVERIFY(clickInView("budgetRow_Alimentation", "budgetRow_AlimentationEdit"));
        QTRY_VERIFY(item("budgetFormDialog"));
        // The stored price comes back with a decimal part, unlike the "2500" typed at creation.
        QCOMPARE(shownText(*m_app, "budgetUnitPriceField"), QStringLiteral("2500.0"));
        QVERIFY(typeInto(*m_app, "budgetQuantityField", "14"));
        QVERIFY(click(*m_app, "budgetSaveButton"));
        // Saving a change asks for confirmation, which the creation above did not.
        QTRY_VERIFY(item("confirmDialog"));
        // Only a confirmation that destroys something is red.
        QCOMPARE(item("confirmAccept")->property("foreground").value<QColor>(), theme().primaryText);
        screenshots(QStringLiteral("budget-confirm-save"));
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        QTRY_COMPARE(shownText(*m_app, "budgetRow_AlimentationTrackingPercent"), QStringLiteral("90%"));
        QVERIFY(!item("overrunRow_Dépassement: Alimentation"));

        QVERIFY(clickInView("budgetRow_Alimentation", "budgetRow_AlimentationEdit"));
        QTRY_VERIFY(item("budgetFormDialog"));
        QVERIFY(click(*m_app, "budgetDeleteButton"));
        QTRY_VERIFY(item("confirmDialog"));
        QCOMPARE(item("confirmAccept")->property("foreground").value<QColor>(), theme().errorText);
        screenshots(QStringLiteral("budget-confirm-delete"));
        QVERIFY(click(*m_app, "confirmAccept"));
        QTRY_VERIFY(!item("budgetFormDialog"));
        // The row leaves once the list is refreshed, which may be after the dialog has closed, so
        // it is awaited separately.
        QTRY_VERIFY(!item("budgetRow_Alimentation"));
        QVERIFY(item("budgetRow_Transport"));
    }
};

QTEST_MAIN(TestBudgetsJourney)
#include "tst_budgets_journey.moc"
