pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The frame around the four sections: a top bar with the name, the section items and the settings
// button, and the current section below it.
Page {
    id: scaffold

    required property string location
    required property url section
    readonly property themeData theme: Providers.theme.current

    objectName: "mainScaffold"
    background: PageBackground {}

    header: ToolBar {
        height: 64
        background: null

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 0

            Label {
                objectName: "appTitle"
                text: "Mivora"
                color: scaffold.theme.topBarForeground
                font.pixelSize: 18
                font.weight: Font.Bold
                Layout.rightMargin: 40
            }
            Repeater {
                model: [
                    { icon: AppIcons.dashboard, label: "Dashboard" },
                    { icon: AppIcons.wallet, label: "Budgets" },
                    { icon: AppIcons.receiptLong, label: "Transac." },
                    { icon: AppIcons.analytics, label: "Analyse" }
                ]
                delegate: DesktopNavItem {
                    id: navItem

                    required property var modelData
                    required property int index

                    icon.name: modelData.icon
                    text: modelData.label
                    shortcut: "Alt+" + (index + 1)
                    selected: Providers.router.sectionIndex(scaffold.location) === index
                    onClicked: Providers.router.goToSection(index)

                    Shortcut {
                        sequence: navItem.shortcut
                        // Not while a page covers the frame.
                        enabled: navItem.visible
                        onActivated: Providers.router.goToSection(navItem.index)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            IconButton {
                objectName: "settingsButton"
                text: "Paramètres"
                glyph: AppIcons.settings
                onClicked: Providers.router.push("/settings")
            }
        }
    }

    Loader {
        objectName: "sectionLoader"
        anchors.fill: parent
        source: scaffold.section
    }
}
