/*
 * Checks that the stored preferences and the theme built on them stay in step. Apart from the
 * light and dark comparison, which calls `AppTheme` directly, the tests open a `PrefsHolder` on an
 * INI file in a temporary folder, hand it to a `ThemeHolder` and read back `state()` or
 * `current()`. To see what was really stored, a test opens a new holder on the same file, as a
 * restart would. init() removes that file before each test, so no test sees another's settings.
 */
#include "prefs/prefs_holder.h"
#include "theme/contrast.h"
#include "theme/theme_holder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    // Each call reads the file anew, so a second holder knows only what an earlier one has written
    // out. Callers declare the result before the `ThemeHolder` made from it, so that the theme is
    // destroyed first.
    std::unique_ptr<PrefsHolder> loadPrefs() const {
        auto prefs = std::make_unique<PrefsHolder>(std::make_unique<PreferenceStore>(path()));
        prefs->load();
        return prefs;
    }

private slots:
    void init() { QFile::remove(path()); }

    void emptyStoreGivesTheDefaultGreen() {
        const auto prefs = loadPrefs();
        const ThemeHolder theme(*prefs);
        QCOMPARE(theme.state().mode, ThemeMode::System);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF13EC92);
        QCOMPARE(theme.state().light.primary.rgba(), 0xFF13EC92);
        // The secondary colour is the primary one at 80 % opacity, not a colour of its own.
        QCOMPARE(theme.state().dark.secondary,
                 QColor::fromRgbF(0x13 / 255.f, 0xEC / 255.f, 0x92 / 255.f, 0.8f));
        QCOMPARE(theme.state().light.fontFamily, QStringLiteral("Manrope"));
    }

    void storedColourStartsTheApplicationInIt() {
        // This holder is a temporary, gone at the end of the statement, so the next one can get
        // the colour from the file alone. 4282090230 is 0xFF3B82F6 in decimal.
        loadPrefs()->setThemeColor(4282090230u);
        const auto prefs = loadPrefs();
        const ThemeHolder theme(*prefs);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF3B82F6);
        QCOMPARE(theme.state().dark.primary.rgba(), 0xFF3B82F6);
    }

    // What each role reads against is checked by tst_theme_contrast; here, that the dark appearance is
    // the dark one: its page, surfaces and fields are darker than the light appearance's, its text
    // lighter.
    void theDarkAppearanceIsDarker_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("darker");
        QTest::newRow("background") << "background" << true;
        QTest::newRow("surface") << "surface" << true;
        QTest::newRow("field fill") << "fieldFill" << true;
        QTest::newRow("text on the page") << "onBackground" << false;
        QTest::newRow("text on surfaces") << "onSurface" << false;
        QTest::newRow("titles") << "strongText" << false;
    }

    void theDarkAppearanceIsDarker() {
        QFETCH(QString, role);
        QFETCH(bool, darker);
        // Finds the colour by property name, so the names in the data rows must match the
        // properties of `ThemeData` exactly.
        const auto colour = [&role](const ThemeData& theme) {
            const QMetaProperty property = ThemeData::staticMetaObject.property(
                ThemeData::staticMetaObject.indexOfProperty(role.toLatin1()));
            return property.readOnGadget(&theme).value<QColor>();
        };
        const ThemeData light = AppTheme::lightTheme(Qt::red);
        const ThemeData dark = AppTheme::darkTheme(Qt::red);
        QVERIFY(!light.dark && dark.dark);
        // One comparison serves both directions: for `background` the dark luminance must be the
        // lower one, for `onSurface` it must not be.
        QCOMPARE(Contrast::luminance(colour(dark)) < Contrast::luminance(colour(light)), darker);
    }

    void chosenAppearanceDecidesTheCurrentTheme() {
        const auto prefs = loadPrefs();
        ThemeHolder theme(*prefs);
        theme.setMode(ThemeMode::Dark);
        QVERIFY(theme.current().dark);
        theme.setMode(ThemeMode::Light);
        QVERIFY(!theme.current().dark);
    }

    // The appearance chosen in the settings stays: storing a colour, the history visit time
    // or the developer overrides rebuilds the themes but keeps it.
    void chosenAppearanceSurvivesPreferenceChanges() {
        const auto prefs = loadPrefs();
        ThemeHolder theme(*prefs);
        QSignalSpy changed(&theme, &ThemeHolder::changed);

        theme.setMode(ThemeMode::Dark);
        theme.setPrimaryColor(QColor::fromRgba(0xFF8B5CF6));
        QCOMPARE(changed.count(), 3); // the mode, the colour shown, the colour stored
        QCOMPARE(theme.state().mode, ThemeMode::Dark);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF8B5CF6);
        QCOMPARE(theme.current().primary.rgba(), 0xFF8B5CF6);
        QCOMPARE(prefs->state().themeColor.value_or(0), 0xFF8B5CF6);

        theme.setMode(ThemeMode::Light);
        prefs->setLastHistoryVisit(QStringLiteral("2026-01-02T03:04:05.000"));
        prefs->setApiTimeouts(5, std::nullopt, std::nullopt);
        QCOMPARE(theme.state().mode, ThemeMode::Light);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF8B5CF6);
    }

    void theAppearanceChosenLastsAcrossRestarts_data() {
        QTest::addColumn<ThemeMode::Mode>("mode");
        QTest::newRow("light") << ThemeMode::Light;
        QTest::newRow("dark") << ThemeMode::Dark;
        QTest::newRow("the desktop's") << ThemeMode::System;
    }

    void theAppearanceChosenLastsAcrossRestarts() {
        QFETCH(ThemeMode::Mode, mode);
        {
            const auto prefs = loadPrefs();
            ThemeHolder theme(*prefs);
            // Goes through another mode first, so that the second call is a real change. Without
            // it the `System` row, which is also the default of an empty store, would pass with
            // nothing written.
            theme.setMode(mode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark);
            theme.setMode(mode);
            theme.setPrimaryColor(QColor::fromRgba(0xFFEC4899));
        }
        const auto prefs = loadPrefs();
        const ThemeHolder theme(*prefs);
        QCOMPARE(theme.state().mode, mode);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFFEC4899);
    }

    void anUnknownStoredAppearanceFollowsTheDesktop() {
        // The temporary QSettings writes its change out when it is destroyed at the end of this
        // statement, before loadPrefs() opens the file.
        QSettings(path(), QSettings::IniFormat).setValue("themeMode", 7);
        const auto prefs = loadPrefs();
        QCOMPARE(ThemeHolder(*prefs).state().mode, ThemeMode::System);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
