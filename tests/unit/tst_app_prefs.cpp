/*
 * Checks that preferences held in memory and those in an INI file stay in step. A setter writes
 * through PreferenceStore and updates the holder's state; a second holder on the same path then
 * shows what a restart would find. The tests share one temporary folder, so the file is removed
 * before each of them.
 */
#include "prefs/prefs_holder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestAppPrefs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    // A new holder on the same file, as after a restart.
    std::unique_ptr<PrefsHolder> restart() const {
        auto prefs = std::make_unique<PrefsHolder>(std::make_unique<PreferenceStore>(path()));
        prefs->load();
        return prefs;
    }

    // Reads the keys through a separate QSettings, so it shows what was stored and not what a
    // holder remembers.
    QStringList storedKeys() const { return QSettings(path(), QSettings::IniFormat).allKeys(); }

private slots:
    void init() { QFile::remove(path()); }

    void emptyStoreGivesDefaults() {
        const auto prefs = restart();
        const AppPrefs& s = prefs->state();
        QVERIFY(!s.onboardingSeen);
        QVERIFY(!s.apiBaseUrlOverride && !s.apiTimeoutConnect && !s.apiTimeoutReceive && !s.apiTimeoutSend);
        QVERIFY(!s.themeColor && !s.lastHistoryVisit);
        // The one flag that is on when nothing is stored; the others start off or without a value.
        QVERIFY(s.budgetAlerts);
    }

    void everyValueSurvivesARestart() {
        {
            // The block destroys the first holder before the file is examined, so nothing below
            // can come from its memory.
            auto prefs = restart();
            prefs->setOnboardingSeen();
            prefs->setApiBaseUrlOverride(QStringLiteral("http://10.0.2.2:8000/api"));
            prefs->setApiTimeouts(5, 6, 7);
            prefs->setThemeColor(0xFF3B82F6);
            prefs->setLastHistoryVisit(QStringLiteral("2026-12-15T08:30:00.000"));
            prefs->setBudgetAlerts(false);
        }
        // The colour is stored as an unsigned decimal: 0xFF3B82F6 is 4282090230, too large for a
        // signed 32-bit integer.
        QCOMPARE(QSettings(path(), QSettings::IniFormat).value("themeColor").toString(),
                 QStringLiteral("4282090230"));
        const auto prefs = restart();
        const AppPrefs& s = prefs->state();
        QVERIFY(s.onboardingSeen);
        QCOMPARE(s.apiBaseUrlOverride, QStringLiteral("http://10.0.2.2:8000/api"));
        QCOMPARE(s.apiTimeoutConnect, 5);
        QCOMPARE(s.apiTimeoutReceive, 6);
        QCOMPARE(s.apiTimeoutSend, 7);
        QCOMPARE(s.themeColor, 0xFF3B82F6u);
        QCOMPARE(s.lastHistoryVisit, QStringLiteral("2026-12-15T08:30:00.000"));
        QVERIFY(!s.budgetAlerts);
    }

    void clearingTheOverrideStopsUsingItAtOnce() {
        auto prefs = restart();
        prefs->setApiBaseUrlOverride(QStringLiteral("http://other:9000"));
        // A null string clears the override. Its key must go too, or the next start would find an
        // override again.
        prefs->setApiBaseUrlOverride(QString());
        QVERIFY(!prefs->state().apiBaseUrlOverride);
        QVERIFY(!storedKeys().contains("apiBaseUrlOverride"));
        QVERIFY(!restart()->state().apiBaseUrlOverride);
    }

    void clearedTimeoutsAreRemovedFromStoreAndMemory() {
        auto prefs = restart();
        prefs->setApiTimeouts(10, 11, 12);
        // Each call replaces all three timeouts: an absent one is erased, not left as it was, so
        // 10 and 12 disappear and only 20 remains.
        prefs->setApiTimeouts(std::nullopt, 20, std::nullopt);
        QCOMPARE(storedKeys().filter("apiTimeout"), QStringList{"apiTimeoutReceive"});
        QVERIFY(!prefs->state().apiTimeoutConnect);
        QCOMPARE(prefs->state().apiTimeoutReceive, 20);
        QVERIFY(!prefs->state().apiTimeoutSend);
    }

    void everySetterNotifiesEvenWithEqualValues() {
        auto prefs = restart();
        QSignalSpy spy(prefs.get(), &PrefsHolder::changed);
        prefs->setOnboardingSeen();
        prefs->setOnboardingSeen();
        QCOMPARE(spy.count(), 2);
    }

    void wrongTypedValueFailsTheLoad_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("boolean") << "onboardingSeen"
                                 << "yes";
        QTest::newRow("integer") << "apiTimeoutConnect"
                                 << "ten";
        QTest::newRow("colour") << "themeColor"
                                << "blue";
    }

    void wrongTypedValueFailsTheLoad() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            QSettings settings(path(), QSettings::IniFormat);
            // A valid colour is written beside the wrong value, so the last check shows that a
            // failed load keeps nothing, not even what could be read. The "colour" row overwrites
            // this very key.
            settings.setValue("themeColor", 4282090230LL);
            settings.setValue(key, value);
        }
        PrefsHolder prefs(std::make_unique<PreferenceStore>(path()));
        QVERIFY_THROWS_EXCEPTION(PreferenceStore::Error, prefs.load());
        QVERIFY(!prefs.state().themeColor);
    }

    void failedWriteLeavesStateUnchanged() {
        auto prefs = restart();
        QFile::remove(path());
        // A folder at that path makes the write fail without relying on file permissions.
        QVERIFY(QDir().mkpath(path())); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(PreferenceStore::Error, prefs->setOnboardingSeen());
        // The state may change only after the write has succeeded; otherwise the app would show a
        // value that is lost at the next start.
        QVERIFY(!prefs->state().onboardingSeen);
        // The file removal in init() cannot delete a folder, so it has to go here.
        QDir(path()).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestAppPrefs)
#include "tst_app_prefs.moc"
