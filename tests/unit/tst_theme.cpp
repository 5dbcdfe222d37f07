#include "core/app_prefs_notifier.h"
#include "core/app_theme_notifier.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestTheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    std::unique_ptr<AppPrefsNotifier> loadPrefs() const {
        auto prefs = std::make_unique<AppPrefsNotifier>(std::make_unique<PreferenceStore>(path()));
        prefs->load();
        return prefs;
    }

private slots:
    void init() { QFile::remove(path()); }

    void emptyStoreGivesTheDefaultGreen() {
        const auto prefs = loadPrefs();
        const AppThemeNotifier theme(*prefs);
        QCOMPARE(theme.state().mode, ThemeMode::System);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF13EC92);
        QCOMPARE(theme.state().light.primary.rgba(), 0xFF13EC92);
        QCOMPARE(theme.state().dark.secondary,
                 QColor::fromRgbF(0x13 / 255.f, 0xEC / 255.f, 0x92 / 255.f, 0.8f));
        QCOMPARE(theme.state().light.fontFamily, QStringLiteral("Manrope"));
    }

    void storedColourStartsTheApplicationInIt() {
        loadPrefs()->setThemeColor(4282090230u);
        const auto prefs = loadPrefs();
        const AppThemeNotifier theme(*prefs);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFF3B82F6);
        QCOMPARE(theme.state().dark.primary.rgba(), 0xFF3B82F6);
    }

    void appearancesHaveTheirFixedColours_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QColor>("colour");

        const auto rgba = [](QRgb value) { return QColor::fromRgba(value); };
        QTest::newRow("light background") << false << "background" << rgba(0xFFF6F8F7);
        QTest::newRow("dark background") << true << "background" << rgba(0xFF10221A);
        QTest::newRow("light surface") << false << "surface" << rgba(0xFFFFFFFF);
        QTest::newRow("dark surface") << true << "surface" << rgba(0xFF1E293B);
        QTest::newRow("light on surface") << false << "onSurface" << rgba(0xFF1E293B);
        QTest::newRow("dark on surface") << true << "onSurface" << rgba(0xFFF1F5F9);
        QTest::newRow("dark on error") << true << "onError" << rgba(0xFF000000);
        QTest::newRow("light on error: white would not be read on the red")
            << false << "onError" << rgba(0xFF000000);
        QTest::newRow("light on primary") << false << "onPrimary" << rgba(0xFF000000);
        QTest::newRow("dark card fill at half opacity") << true << "cardFill" << rgba(0x801E293B);
        QTest::newRow("light card border") << false << "cardBorder" << rgba(0xFFE2E8F0);
        QTest::newRow("dark card border") << true << "cardBorder" << rgba(0xFF334155);
        QTest::newRow("dark top bar") << true << "topBarForeground" << rgba(0xFFF1F5F9);
        QTest::newRow("light field fill") << false << "fieldFill" << rgba(0xFFFFFFFF);
        QTest::newRow("dark field fill") << true << "fieldFill" << rgba(0xFF0F172A);
        QTest::newRow("light table heading") << false << "tableHeadingFill" << rgba(0xFFF5F5F5);
        QTest::newRow("dark table heading") << true << "tableHeadingFill" << rgba(0xFF1E293B);
        QTest::newRow("income fill") << false << "income" << rgba(0xFF13EC92);
        QTest::newRow("expense fill") << true << "expense" << rgba(0xFFEF4444);
        QTest::newRow("dark scrim") << true << "scrim" << rgba(0x80000000);
        QTest::newRow("light banner overlay") << false << "bannerOverlay" << rgba(0xCC10221A);
    }

    void appearancesHaveTheirFixedColours() {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        QFETCH(QColor, colour);
        const ThemeData theme = dark ? AppTheme::darkTheme(Qt::red) : AppTheme::lightTheme(Qt::red);
        QCOMPARE(theme.dark, dark);
        const QColor actual =
            ThemeData::staticMetaObject.property(ThemeData::staticMetaObject.indexOfProperty(role.toLatin1()))
                .readOnGadget(&theme)
                .value<QColor>();
        QCOMPARE(actual.rgba(), colour.rgba());
    }

    void chosenAppearanceDecidesTheCurrentTheme() {
        const auto prefs = loadPrefs();
        AppThemeNotifier theme(*prefs);
        theme.setMode(ThemeMode::Dark);
        QVERIFY(theme.current().dark);
        theme.setMode(ThemeMode::Light);
        QVERIFY(!theme.current().dark);
    }

    // The appearance chosen in the settings stays: storing a colour, the history visit time
    // or the developer overrides rebuilds the themes but keeps it.
    void chosenAppearanceSurvivesPreferenceChanges() {
        const auto prefs = loadPrefs();
        AppThemeNotifier theme(*prefs);
        QSignalSpy changed(&theme, &AppThemeNotifier::changed);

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
            AppThemeNotifier theme(*prefs);
            theme.setMode(mode == ThemeMode::Dark ? ThemeMode::Light : ThemeMode::Dark);
            theme.setMode(mode);
            theme.setPrimaryColor(QColor::fromRgba(0xFFEC4899));
        }
        const auto prefs = loadPrefs();
        const AppThemeNotifier theme(*prefs);
        QCOMPARE(theme.state().mode, mode);
        QCOMPARE(theme.state().primaryColor.rgba(), 0xFFEC4899);
    }

    void anUnknownStoredAppearanceFollowsTheDesktop() {
        QSettings(path(), QSettings::IniFormat).setValue("themeMode", 7);
        const auto prefs = loadPrefs();
        QCOMPARE(AppThemeNotifier(*prefs).state().mode, ThemeMode::System);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
