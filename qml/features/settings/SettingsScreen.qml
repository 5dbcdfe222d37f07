pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/settings": profile, primary colour, appearance, sign-out, and the developer overrides behind a
// long press on the version line.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "settingsScreen"

    SettingsForm {
        id: form
        prefs: Providers.prefs
        auth: Providers.auth
        dialogs: Providers.dialogs
        onNotice: message => notice.show(message)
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

            GlassCard {
                objectName: "profileCard"
                Layout.fillWidth: true
                Layout.topMargin: 8

                RowLayout {
                    anchors.fill: parent
                    spacing: 16

                    ProfileAvatar {
                        objectName: "profileAvatar"
                        source: form.avatarUrl
                        initials: form.avatarInitials
                        surroundingColor: screen.theme.surface
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Label {
                            objectName: "profileName"
                            Layout.fillWidth: true
                            text: form.displayName
                            font.pixelSize: 20
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "memberSince"
                            text: form.memberSince
                            color: screen.theme.neutralText
                            font.pixelSize: 14
                        }
                    }
                    // Editing the profile is not offered yet: the button does nothing.
                    IconButton {
                        objectName: "editProfileButton"
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        text: "Modifier"
                        glyph: AppIcons.edit
                        glyphSize: 18
                        glyphColor: screen.theme.onPrimary
                        fill: screen.theme.primary
                    }
                }
            }

            GlassCard {
                objectName: "themeCard"
                Layout.fillWidth: true
                Layout.topMargin: 16

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12

                    SectionTitle {
                        Layout.topMargin: 0
                        Layout.bottomMargin: 0
                        Layout.leftMargin: 0
                        text: "THÈME & COULEURS"
                    }
                    Label {
                        text: "Couleur principale"
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 12

                        Repeater {
                            model: form.colors

                            ColorSwatch {
                                required property var modelData

                                objectName: "swatch_" + modelData.name
                                text: modelData.name
                                swatchColor: modelData.color
                                selected: form.isCurrentColor(modelData.color, Providers.theme.state.primaryColor)
                                onClicked: Providers.theme.setPrimaryColor(modelData.color)
                            }
                        }
                    }
                }
            }

            SectionTitle { text: "Préférences de l'application" }
            GlassCard {
                Layout.fillWidth: true
                padding: 0

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    SettingsMenuItem {
                        objectName: "languageRow"
                        glyph: AppIcons.language
                        text: "Langue"
                        subtitle: "Français"
                    }
                    RowDivider {}
                    SettingsMenuItem {
                        objectName: "currencyRow"
                        glyph: AppIcons.money
                        text: "Devise"
                        subtitle: form.currencyLine
                    }
                    RowDivider {}
                    SettingsMenuItem {
                        objectName: "appearanceRow"
                        glyph: AppIcons.darkMode
                        text: "Apparence"
                        subtitle: screen.theme.dark ? "Mode Sombre" : "Mode Clair"
                        // The switch is the row's control for the keyboard and screen readers; a click
                        // anywhere on the row still flips it.
                        focusPolicy: Qt.NoFocus
                        Accessible.ignored: true
                        onClicked: Providers.theme.setMode(screen.theme.dark ? ThemeMode.Light : ThemeMode.Dark)
                        trailing: AppearanceSwitch {
                            objectName: "appearanceSwitch"
                            checked: screen.theme.dark
                            onToggled: Providers.theme.setMode(checked ? ThemeMode.Dark : ThemeMode.Light)
                        }
                    }
                    RowDivider {}
                    SettingsMenuItem {
                        objectName: "budgetAlertsRow"
                        glyph: AppIcons.notifications
                        text: "Alertes de budget"
                        subtitle: "À 80 % d'un budget et à son dépassement"
                        focusPolicy: Qt.NoFocus
                        Accessible.ignored: true
                        onClicked: form.setBudgetAlerts(!Providers.prefs.state.budgetAlerts)
                        trailing: AppearanceSwitch {
                            objectName: "budgetAlertsSwitch"
                            Accessible.name: "Alertes de budget"
                            checked: Providers.prefs.state.budgetAlerts
                            onToggled: {
                                form.setBudgetAlerts(checked)
                                // A write that failed leaves the stored choice; the switch shows it.
                                checked = Qt.binding(() => Providers.prefs.state.budgetAlerts)
                            }
                        }
                    }
                }
            }

            SectionTitle { text: "Compte & Sécurité" }
            GlassCard {
                Layout.fillWidth: true
                padding: 0

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    SettingsMenuItem {
                        objectName: "privacyRow"
                        glyph: AppIcons.privacy
                        text: "Confidentialité"
                    }
                    RowDivider {}
                    SettingsMenuItem {
                        objectName: "notificationsRow"
                        glyph: AppIcons.notifications
                        text: "Notifications"
                    }
                    RowDivider {}
                    SettingsMenuItem {
                        objectName: "logoutRow"
                        glyph: AppIcons.logout
                        text: "Se déconnecter"
                        accent: screen.theme.error
                        hasAccent: true
                        onClicked: form.logout()
                    }
                }
            }

            Label {
                objectName: "versionLine"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 32
                Layout.bottomMargin: form.devMode ? 0 : 32
                text: "Mivora v2.4.0 (Build 108)"
                color: screen.theme.neutralText
                font.pixelSize: 12

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onPressAndHold: form.toggleDevMode()
                }
            }

            ColumnLayout {
                objectName: "developerSection"
                Layout.fillWidth: true
                Layout.bottomMargin: 32
                visible: form.devMode
                spacing: 0

                SectionTitle { text: "Options développeur" }
                GlassCard {
                    Layout.fillWidth: true

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 12

                        DeveloperField {
                            objectName: "baseUrl"
                            Layout.fillWidth: true
                            label: "API Base URL (override)"
                            placeholderText: "http://127.0.0.1:8000"
                            inputMethodHints: Qt.ImhUrlCharactersOnly
                            text: form.base
                            message: form.baseMessage
                            onEdited: value => form.base = value
                            onAccepted: form.save()
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12

                            DeveloperField {
                                objectName: "timeoutConnect"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                label: "Conn (s)"
                                inputMethodHints: Qt.ImhDigitsOnly
                                text: form.tConn
                                message: form.tConnMessage
                                onEdited: value => form.tConn = value
                                onAccepted: form.save()
                            }
                            DeveloperField {
                                objectName: "timeoutReceive"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                label: "Reçu (s)"
                                inputMethodHints: Qt.ImhDigitsOnly
                                text: form.tRecv
                                message: form.tRecvMessage
                                onEdited: value => form.tRecv = value
                                onAccepted: form.save()
                            }
                            DeveloperField {
                                objectName: "timeoutSend"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                label: "Envoi (s)"
                                inputMethodHints: Qt.ImhDigitsOnly
                                text: form.tSend
                                message: form.tSendMessage
                                onEdited: value => form.tSend = value
                                onAccepted: form.save()
                            }
                        }
                        Label {
                            objectName: "statusMessage"
                            visible: form.statusMessage.length > 0
                            text: form.statusMessage
                            color: screen.theme.primaryText
                            font.weight: Font.DemiBold
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12

                            TextButton {
                                objectName: "resetButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: "Reset"
                                outlined: true
                                foreground: screen.theme.onSurface
                                onClicked: form.reset()
                            }
                            RaisedButton {
                                objectName: "saveButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: 44
                                topPadding: 0
                                bottomPadding: 0
                                text: "Save"
                                onClicked: form.save()
                            }
                        }
                    }
                }
            }
        }
    }

    Notice {
        id: notice
    }

    component RowDivider: Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 72
        implicitHeight: 1
        color: screen.theme.cardBorder
    }
}
