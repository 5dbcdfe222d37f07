/*
 * Checks the life cycle FormBase gives a form, using a subclass whose action waits on a Gate, then
 * checks a real settings form against a preferences file. A submit goes through validation,
 * confirmation, action and follow-up; a removal has its own confirmation, removal and follow-up.
 * The gate holds either one at a wait, so that a test can read busy() and the call counters in
 * between. One opening releases only the wait in progress, so a case that also asks for
 * confirmation needs two.
 */
#include "features/settings/developer_overrides_form.h"
#include "prefs/prefs_holder.h"
#include "sanitizer.h"
#include "ui/form_base.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {
// Releases the action of a test form when the test says so.
class Gate : public QObject {
    Q_OBJECT

public:
    // Sending the posted events lets queued continuations of the waiting coroutines run before
    // open() returns, so a test can check the form's new state on the next line. An empty text
    // means success.
    void open(const QString& failure = {}) {
        emit opened(failure);
        QCoreApplication::sendPostedEvents();
    }

signals:
    void opened(const QString& failure);
};

class GatedForm : public FormBase {
    Q_OBJECT

public:
    // The gate is held by reference and must outlive the form; the tests declare it first, so it
    // is destroyed last.
    GatedForm(Gate& gate, bool valid)
        : m_gate(gate)
        , m_valid(valid) {}

    // Counts starts, not ends: it goes up before the wait on the gate, which is how a second
    // submit would be noticed while the first is pending.
    int actions = 0;
    int successes = 0;
    int confirmations = 0;
    int removals = 0;
    // Set: confirmation() and removalConfirmation() wait for the gate, an empty failure meaning yes.
    bool asks = false;
    // Set: onSuccess() and onRemoved() throw this text.
    QString followUpFailure;

    bool validate() override { return m_valid; }

protected:
    // Both questions share ask(), so one counter shows how often the user was asked, whichever
    // button was pressed.
    QCoro::Task<bool> confirmation() override { return ask(); }
    QCoro::Task<bool> removalConfirmation() override { return ask(); }
    bool canRemove() const override { return true; }
    QCoro::Task<> removal() override {
        ++removals;
        // Unlike action(), this drops the text the gate sends, so a removal itself cannot fail
        // here; only onRemoved() can.
        co_await qCoro(&m_gate, &Gate::opened);
    }
    void onRemoved() override { followUp(); }

    QCoro::Task<> action() override {
        ++actions;
        const QString failure = co_await qCoro(&m_gate, &Gate::opened);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
    }
    void onSuccess() override {
        // Runs before the counter, so a follow-up that throws leaves successes unchanged.
        followUp();
        ++successes;
    }

private:
    QCoro::Task<bool> ask() {
        // Counted even when the answer is given at once, so that zero confirmations means the form
        // never got this far.
        ++confirmations;
        if (!asks)
            co_return true;
        const QString no = co_await qCoro(&m_gate, &Gate::opened);
        co_return no.isEmpty();
    }
    void followUp() {
        if (!followUpFailure.isEmpty())
            throw std::runtime_error(followUpFailure.toStdString());
    }

    Gate& m_gate;
    bool m_valid;
};
} // namespace

// The form base: one action at a time, its failure shown, nothing done for a form that is gone;
// and the developer-overrides form built with exactly what it needs, without a window.
class TestForms : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

private slots:
    // The file is absent before the first test; remove() then just returns false, which is
    // ignored.
    void init() { QFile::remove(prefsPath()); }

    void aSubmitWhileBusyIsIgnored() {
        Gate gate;
        GatedForm form(gate, true);
        QSignalSpy succeeded(&form, &FormBase::succeeded);
        form.submit();
        QVERIFY(form.busy());
        form.submit();
        QCOMPARE(form.actions, 1);

        gate.open();
        QVERIFY(!form.busy());
        QCOMPARE(form.successes, 1);
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(form.error(), QString());
    }

    void busyFromTheFirstPressUntilTheAnswer_data() {
        QTest::addColumn<bool>("removing");
        QTest::addColumn<QString>("answer");
        // The answer is the text sent through the gate: ask() takes an empty one as yes and "no"
        // as a refusal.
        QTest::newRow("save confirmed") << false << "";
        QTest::newRow("save declined") << false << "no";
        QTest::newRow("removal confirmed") << true << "";
        QTest::newRow("removal declined") << true << "no";
    }

    void busyFromTheFirstPressUntilTheAnswer() {
        QFETCH(bool, removing);
        QFETCH(QString, answer);
        Gate gate;
        GatedForm form(gate, true);
        form.asks = true;
        QSignalSpy succeeded(&form, &FormBase::succeeded);
        QSignalSpy removed(&form, &FormBase::removed);
        const auto press = [&] { removing ? form.remove() : form.submit(); };

        press();
        QVERIFY(form.busy());
        QCOMPARE(form.removing(), removing);
        // Three more presses, the same button and then both kinds, must all be dropped while the
        // question is pending; a single confirmation shows that they were.
        press();
        form.submit();
        form.remove();
        QCOMPARE(form.confirmations, 1);

        // This opening only answers the question. With "" the action or removal starts and waits
        // on the gate again, so the form is still busy and one start is counted; with "no" it is
        // idle and nothing has started.
        gate.open(answer);
        const bool confirmed = answer.isEmpty();
        QCOMPARE(form.busy(), confirmed);
        QCOMPARE(form.actions + form.removals, confirmed ? 1 : 0);
        // The second opening ends the confirmed action itself.
        if (confirmed)
            gate.open();
        QVERIFY(!form.busy());
        QVERIFY(!form.removing());
        QCOMPARE(succeeded.count(), confirmed && !removing ? 1 : 0);
        QCOMPARE(removed.count(), confirmed && removing ? 1 : 0);
    }

    void aFailureOfWhatFollowsTheActionIsShownAndEndsTheBusyState_data() {
        QTest::addColumn<bool>("removing");
        QTest::newRow("after a save") << false;
        QTest::newRow("after a removal") << true;
    }

    void aFailureOfWhatFollowsTheActionIsShownAndEndsTheBusyState() {
        QFETCH(bool, removing);
        Gate gate;
        GatedForm form(gate, true);
        // The action succeeds and only what follows it throws, which must still reach error() and
        // free the form.
        form.followUpFailure = QStringLiteral("no refresh");
        QSignalSpy succeeded(&form, &FormBase::succeeded);
        QSignalSpy removed(&form, &FormBase::removed);
        removing ? form.remove() : form.submit();
        gate.open();
        QVERIFY(!form.busy());
        QCOMPARE(form.error(), QStringLiteral("Erreur: no refresh"));
        // Neither signal may announce an end whose follow-up failed, so each has to be emitted
        // after its hook.
        QCOMPARE(succeeded.count() + removed.count(), 0);
    }

    void anInvalidFormRunsNothing() {
        Gate gate;
        GatedForm form(gate, false);
        QSignalSpy rejected(&form, &FormBase::rejected);
        form.submit();
        QCOMPARE(form.actions, 0);
        // Validation comes before the question: the user is not asked to confirm a form that
        // cannot be sent.
        QCOMPARE(form.confirmations, 0);
        QVERIFY(!form.busy());
        QCOMPARE(rejected.count(), 1);
    }

    void aFailureIsShownAndClearedByTheNextSubmit() {
        Gate gate;
        GatedForm form(gate, true);
        form.submit();
        gate.open(QStringLiteral("the server said no"));
        QCOMPARE(form.error(), QStringLiteral("Erreur: the server said no"));
        QCOMPARE(form.successes, 0);
        QVERIFY(!form.busy());

        form.submit();
        // The old error goes when the new submit starts, while its action is still waiting, not
        // when it ends.
        QCOMPARE(form.error(), QString());
        QVERIFY(form.busy());
        // Lets the second action finish before the form and the gate are destroyed.
        gate.open();
    }

    void theEndOfAnActionLeavesAFormThatIsGoneAlone() {
        // In a plain build a use of freed memory can go unnoticed, so a pass there would prove
        // nothing.
        SKIP_WITHOUT_ADDRESS_SANITIZER();
        Gate gate;
        auto form = std::make_unique<GatedForm>(gate, true);
        form->submit();
        form.reset();
        // Under AddressSanitizer a touch of the freed form fails here.
        gate.open(QStringLiteral("late failure"));
        gate.open();
    }

    void settingsSaveReplacesThePreferencesOnceWithAllFourValues() {
        PrefsHolder prefs(std::make_unique<PreferenceStore>(prefsPath()));
        DeveloperOverridesForm form;
        form.setPrefs(&prefs);
        QSignalSpy replaced(&prefs, &PrefsHolder::changed);
        // setProperty() with a wrong name would only create a dynamic property, so the values read
        // back below also guard these names.
        form.setProperty("base", QStringLiteral("http://127.0.0.1:9000"));
        form.setProperty("tConn", QStringLiteral("5"));
        form.setProperty("tSend", QStringLiteral("7"));

        form.save();
        QCOMPARE(form.statusMessage(), QStringLiteral("Saved OK"));
        // One signal for the whole save: listeners never see a new address together with old
        // time-outs.
        QCOMPARE(replaced.count(), 1);
        // A second holder loads the file afresh, which proves that the values were written and not
        // just held in memory.
        PrefsHolder reread(std::make_unique<PreferenceStore>(prefsPath()));
        reread.load();
        QCOMPARE(reread.state().apiBaseUrlOverride, std::optional(QStringLiteral("http://127.0.0.1:9000")));
        QCOMPARE(reread.state().apiTimeoutConnect, std::optional(5));
        // The receive field was never filled in, so it is stored as no override rather than as
        // zero.
        QCOMPARE(reread.state().apiTimeoutReceive, std::nullopt);
        QCOMPARE(reread.state().apiTimeoutSend, std::optional(7));
    }

    void aFailedSaveStoresNothingAndKeepsThePreferences() {
        const QString folder = m_dir.filePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(folder));
        PrefsHolder prefs(std::make_unique<PreferenceStore>(folder + QStringLiteral("/prefs.ini")));
        // Stored while the folder still exists, to give the failed save older values that it must
        // leave alone.
        prefs.setApiTimeouts(1, 2, 3);
        DeveloperOverridesForm form;
        form.setPrefs(&prefs);
        form.setProperty("base", QStringLiteral("http://127.0.0.1:9000"));
        form.setProperty("tConn", QStringLiteral("5"));
        // A plain file where the folder was: no write can succeed, not even as root.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        // Opening for writing creates the file that now occupies the folder's name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSignalSpy replaced(&prefs, &PrefsHolder::changed);

        form.save();
        QVERIFY(form.statusMessage().startsWith(QStringLiteral("Erreur: ")));
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(prefs.state().apiBaseUrlOverride, std::nullopt);
        QCOMPARE(prefs.state().apiTimeoutConnect, std::optional(1));
        // The store must still give the earlier value too, not only the holder's state: connect
        // stays 1 although the form asked for 5.
        QCOMPARE(prefs.store().readInt(QStringLiteral("apiTimeoutConnect")), std::optional<qint64>(1));
        QCOMPARE(prefs.store().readText(QStringLiteral("apiBaseUrlOverride")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestForms)
#include "tst_forms.moc"
