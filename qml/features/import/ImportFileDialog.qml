pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Mivora

// The statement to import: the folders to move through and the statements they hold (OFX, QFX, QIF
// and CSV files). Ends with the chosen file's URL.
ColumnLayout {
    id: dialog

    required property url folder
    readonly property themeData theme: Providers.theme.current

    signal done(var result)

    objectName: "importFileDialog"
    spacing: 0

    SaveLocation {
        id: location
        objectName: "importLocation"
        folder: dialog.folder
    }

    RowLayout {
        Layout.fillWidth: true
        // The dialog's width: 500 with its padding.
        Layout.preferredWidth: 452
        Layout.bottomMargin: 12

        Label {
            Layout.fillWidth: true
            text: "Importer un relevé"
            font.pixelSize: 20
            font.weight: Font.Bold
            color: dialog.theme.strongText
        }
        IconButton {
            objectName: "importFileClose"
            text: "Fermer"
            glyph: AppIcons.close
            glyphColor: dialog.theme.neutralText
            onClicked: dialog.done(undefined)
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        text: "Relevés OFX, QFX, QIF ou CSV de votre banque."
        wrapMode: Text.Wrap
        color: dialog.theme.bodyText
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        IconButton {
            objectName: "importFolderUp"
            enabled: !location.atRoot
            text: "Dossier parent"
            glyph: AppIcons.arrowUp
            glyphColor: dialog.theme.neutralText
            onClicked: location.up()
        }
        Label {
            objectName: "importFolder"
            Layout.fillWidth: true
            text: location.shownFolder
            elide: Text.ElideMiddle
            color: dialog.theme.onBackground
            font.pixelSize: 16
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 260
        Layout.topMargin: 8
        radius: 12
        color: dialog.theme.fieldFill
        border.width: 1
        border.color: dialog.theme.fieldBorder
        clip: true

        ListView {
            id: entries
            objectName: "importEntries"
            anchors.fill: parent
            anchors.margins: 4
            boundsBehavior: Flickable.StopAtBounds
            focus: true
            ScrollBar.vertical: ScrollBar {}
            model: FolderListModel {
                folder: location.folder
                showDirsFirst: true
                showDotAndDotDot: false
                sortCaseSensitive: false
                caseSensitive: false
                nameFilters: ["*.ofx", "*.qfx", "*.qif", "*.csv"]
            }
            delegate: AbstractButton {
                id: entry

                required property string fileName
                required property url fileUrl
                required property bool fileIsDir

                objectName: "importEntry_" + fileName
                width: entries.width - 12
                implicitHeight: 40
                leftPadding: 12
                rightPadding: 12
                focusPolicy: Qt.StrongFocus
                text: fileName
                Accessible.role: Accessible.Button
                Accessible.name: fileName
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    if (fileIsDir)
                        location.folder = fileUrl
                    else
                        dialog.done(fileUrl)
                }

                background: Rectangle {
                    radius: 8
                    color: entry.down ? dialog.theme.pressedFill : entry.hovered ? dialog.theme.hoverFill : "transparent"

                    FocusRing {
                        visible: entry.visualFocus
                        edgeRadius: parent.radius
                    }
                }
                contentItem: RowLayout {
                    spacing: 10

                    MaterialIcon {
                        text: entry.fileIsDir ? AppIcons.folder : AppIcons.receiptLong
                        size: 20
                        color: entry.fileIsDir ? dialog.theme.neutralText : dialog.theme.primaryText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.fileName
                        elide: Text.ElideRight
                        color: dialog.theme.onBackground
                    }
                }
            }

            Label {
                anchors.centerIn: parent
                visible: entries.count === 0
                text: "Aucun relevé dans ce dossier"
                color: dialog.theme.neutralText
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16

        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "importFileCancel"
            text: "ANNULER"
            onClicked: dialog.done(undefined)
        }
    }
}
