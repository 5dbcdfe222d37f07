pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "/trash": the deleted transactions and budgets, newest deletion first, each with the date it was
// deleted, to restore or to erase for good.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "trashScreen"

    TrashScreenModel {
        id: trash
        objectName: "trashModel"
        repository: Providers.trash
        queries: Providers.queries
        dialogs: Providers.dialogs
        profile: Providers.profile
        onDone: message => notice.show(message)
        Component.onCompleted: reload()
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
            text: "Corbeille"
            color: screen.theme.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: bar.height + 8
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 840
            text: "Les transactions et budgets supprimés restent ici 30 jours, puis sont effacés."
            color: screen.theme.neutralText
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "trashError"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 840
            visible: trash.error.length > 0
            text: trash.error
            color: screen.theme.errorText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: trash.loading && list.count === 0
                running: visible
                Material.accent: screen.theme.primary
            }
            Label {
                objectName: "trashEmpty"
                anchors.centerIn: parent
                visible: trash.empty
                text: "La corbeille est vide"
                color: screen.theme.neutralText
            }
            ListView {
                id: list
                objectName: "trashList"
                anchors.fill: parent
                clip: true
                spacing: 8
                model: trash.items
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: row

                    required property trashItem record
                    required property int index

                    objectName: "trashRow_" + index
                    width: Math.min(list.width, 840)
                    x: (list.width - width) / 2
                    implicitHeight: content.implicitHeight + 24
                    radius: 12
                    color: screen.theme.surface
                    border.width: 1
                    border.color: screen.theme.cardBorder

                    RowLayout {
                        id: content
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        spacing: 16

                        MaterialIcon {
                            text: row.record.kind === "budget" ? AppIcons.wallet : AppIcons.receiptLong
                            size: 24
                            color: screen.theme.neutralText
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Label {
                                objectName: "trashName"
                                Layout.fillWidth: true
                                text: row.record.title
                                color: screen.theme.onSurface
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "trashDetails"
                                Layout.fillWidth: true
                                text: trash.detailsText(row.record)
                                color: screen.theme.neutralText
                                elide: Text.ElideRight
                            }
                        }
                        TextButton {
                            objectName: "restoreButton_" + row.index
                            text: "Restaurer"
                            glyph: AppIcons.restoreFromTrash
                            outlined: true
                            enabled: !trash.busy
                            Accessible.name: text
                            Accessible.description: row.record.title
                            onClicked: trash.restore(row.index)
                        }
                        TextButton {
                            objectName: "eraseButton_" + row.index
                            text: "Supprimer définitivement"
                            foreground: screen.theme.errorText
                            enabled: !trash.busy
                            Accessible.name: text
                            Accessible.description: row.record.title
                            onClicked: trash.erase(row.index)
                        }
                    }
                }
            }
        }
    }

    Notice {
        id: notice
    }
}
