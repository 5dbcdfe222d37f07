pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/settings": profile, primary colour, currency, appearance, sign-out, and the developer overrides
// behind a long press on the version line. One file per card.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "settingsScreen"

    SettingsScreenModel {
        id: settings
        prefs: Providers.prefs
        auth: Providers.auth
        theme: Providers.theme
        onNotice: message => notice.show(message)
    }
    DeveloperOverridesForm {
        id: developer
        prefs: Providers.prefs
        onNotice: message => notice.show(message)
    }
    SignOutAction {
        id: signOut
        auth: Providers.auth
        dialogs: Providers.dialogs
        onErrorChanged: if (error.length > 0) notice.show(error)
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Retour"
            glyph: AppIcons.back
            onClicked: Providers.router.pop()
        }
        Label {
            objectName: "pageTitle"
            anchors.centerIn: parent
            text: "Paramètres"
            color: screen.theme.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    ScrollArea {
        id: scroll
        objectName: "settingsScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentWidth: availableWidth

        FocusInView {
            flickable: scroll.contentItem
        }

        ColumnLayout {
            x: (scroll.availableWidth - width) / 2
            width: Math.min(scroll.availableWidth - 48, 720)
            spacing: 0

            ProfileCard {
                Layout.fillWidth: true
                Layout.topMargin: 8
                model: settings
            }
            ThemeCard {
                Layout.fillWidth: true
                Layout.topMargin: 16
                model: settings
            }
            SectionTitle { text: "Préférences de l'application" }
            PreferencesCard {
                id: preferences
                Layout.fillWidth: true
                model: settings
            }
            SectionTitle { text: "Compte & Sécurité" }
            AccountCard {
                Layout.fillWidth: true
                signOut: signOut
                onNotificationsChosen: preferences.focusBudgetAlerts()
            }

            Label {
                objectName: "versionLine"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 32
                Layout.bottomMargin: developer.devMode ? 0 : 32
                text: settings.versionLine
                color: screen.theme.neutralText
                font.pixelSize: 12

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onPressAndHold: developer.toggleDevMode()
                }
            }
            DeveloperCard {
                Layout.fillWidth: true
                Layout.bottomMargin: 32
                visible: developer.devMode
                form: developer
            }
        }
    }

    Notice {
        id: notice
    }
}
