/*
 * Lays a QML page of buttons and cards over the running app's first screen and checks which text
 * colour they settle on in the light and in the dark appearance. The app and the page are created
 * once and shared by both rows. A row switches the theme mode and reads the colours straight away,
 * so the bindings have to follow without a wait. Items are looked up by object name, so the names
 * in the QML text and in the checks must match.
 */
#include "app_window.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(MivoraPlugin)

namespace {
// The theme's building blocks as the coming screens will use them, laid over the first screen.
const QByteArray showcase = R"(
import QtQuick
import QtQuick.Controls
import Mivora

PageBackground {
    anchors.fill: parent
    z: 1000

    Column {
        anchors.centerIn: parent
        width: 480
        spacing: 24

        Row {
            spacing: 12
            RaisedButton { objectName: "primaryAction"; text: "Nouveau Budget"; glyph: AppIcons.check }
            RaisedButton {
                objectName: "expenseAction"
                text: "Dépense"
                glyph: AppIcons.arrowUp
                fill: Providers.theme.current.expense
                shadowed: true
            }
            RaisedButton {
                objectName: "strongAction"
                text: "Exporter"
                fill: Providers.theme.current.strongText
            }
        }
        GradientCard {
            width: parent.width
            Column {
                spacing: 4
                Label { objectName: "gradientCardLabel"; text: "Budget Restant"; font.weight: Font.Bold }
                Label { text: "1 250 000 Ar"; font.pixelSize: 32; font.weight: Font.Bold }
            }
        }
        Card {
            width: parent.width
            Row {
                spacing: 24
                Label { text: "+12 500 Ar"; color: Providers.theme.current.incomeText; font.weight: Font.Bold }
                Label { text: "-1 500 Ar"; color: Providers.theme.current.expenseText; font.weight: Font.Bold }
                Label { text: "Imprévu"; color: Providers.theme.current.warningText; font.weight: Font.Bold }
                Label { text: "Secondaire"; color: Providers.theme.current.neutralText }
            }
        }
    }
}
)";
} // namespace

// The card and button styles pick the text colour that reads on their fill, in both appearances.
class TestThemeComponents : public QObject {
    Q_OBJECT

    std::unique_ptr<AppWindow> m_app;
    // Owned here: setParentItem() makes the window's content item its visual parent, not its
    // owner.
    std::unique_ptr<QQuickItem> m_showcase;

    // Stops the whole run when the item is missing. QVERIFY cannot be used, as it returns without
    // a value and this function has to return a colour.
    QColor colourOf(const QString& objectName, const char* property) const {
        QQuickItem* item = m_app->visibleItem(objectName);
        if (!item)
            qFatal("%s is not shown", qPrintable(objectName));
        return item->property(property).value<QColor>();
    }

private slots:
    // One window for the whole run: the window goes only once its start-up reads have long finished.
    void initTestCase() {
        m_app = std::make_unique<AppWindow>();
        m_app->load();
        // Uses the app's own engine, so that `Providers` in the page is the app's instance and
        // setMode() reaches it.
        QQmlComponent component(qmlEngine(m_app->window()->contentItem()));
        component.setData(showcase, QUrl(QStringLiteral("qrc:/showcase.qml")));
        // Null when the QML fails to compile or its root is not an item; the check below then
        // prints the reason.
        m_showcase.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(m_showcase, qPrintable(component.errorString()));
        // Needed for the page to be shown, and for `anchors.fill: parent` to have a parent.
        m_showcase->setParentItem(m_app->window()->contentItem());
    }

    void cleanupTestCase() {
        // The page goes while the window and engine it lives in still exist.
        m_showcase.reset();
        m_app.reset();
    }

    void textOnFillsIsBlackOrWhiteAsItReads_data() {
        QTest::addColumn<ThemeMode::Mode>("mode");
        QTest::newRow("light") << ThemeMode::Light;
        QTest::newRow("dark") << ThemeMode::Dark;
    }

    void textOnFillsIsBlackOrWhiteAsItReads() {
        QFETCH(ThemeMode::Mode, mode);
        m_app->providers().theme()->setMode(mode);
        // Taken after setMode(), so that it describes the mode under test.
        const ThemeData theme = m_app->providers().theme()->current();
        const QColor black(Qt::black);
        QCOMPARE(colourOf(QStringLiteral("primaryAction"), "foreground"), black);
        QCOMPARE(colourOf(QStringLiteral("expenseAction"), "foreground"), black);
        // The strong text colour is near black in the light appearance and white in the dark one.
        QCOMPARE(colourOf(QStringLiteral("strongAction"), "foreground"),
                 theme.dark ? black : QColor(Qt::white));
        // The label sets no colour itself, so the card around it has to supply the theme's.
        QCOMPARE(colourOf(QStringLiteral("gradientCardLabel"), "color"), theme.onPrimary);
    }
};

QTEST_MAIN(TestThemeComponents)
#include "tst_theme_components.moc"
