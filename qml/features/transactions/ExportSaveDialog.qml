pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Mivora

// Where to save an export: the folders to move through and the file's name. Ends with the file's
// URL; whether to replace an existing file is asked after it.
ColumnLayout {
    id: dialog

    required property url folder
    required property string fileName
    // "csv" or "pdf", added to a name typed without it.
    required property string extension
    readonly property themeData theme: Providers.theme.current
    readonly property url chosenFile: location.fileFor(nameField.text, extension)

    signal done(var result)

    function save() {
        if (chosenFile.toString().length > 0)
            done(chosenFile)
    }

    objectName: "exportSaveDialog"
    spacing: 0

    SaveLocation {
        id: location
        objectName: "exportLocation"
        folder: dialog.folder
    }

    RowLayout {
        Layout.fillWidth: true
        // The dialog's width: 500 with its padding.
        Layout.preferredWidth: 452
        Layout.bottomMargin: 12

        Label {
            Layout.fillWidth: true
            text: "Enregistrer l'export"
            font.pixelSize: 20
            font.weight: Font.Bold
            color: dialog.theme.strongText
        }
        IconButton {
            objectName: "exportSaveClose"
            text: "Fermer"
            glyph: AppIcons.close
            glyphColor: dialog.theme.neutralText
            onClicked: dialog.done(undefined)
        }
    }

    FieldLabel { text: "Nom du fichier" }
    FormTextField {
        id: nameField
        objectName: "exportFileName"
        Layout.fillWidth: true
        label: "Nom du fichier"
        text: dialog.fileName
        focus: true
        onAccepted: dialog.save()
    }

    FieldLabel { text: "Dossier" }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        IconButton {
            objectName: "exportFolderUp"
            enabled: !location.atRoot
            text: "Dossier parent"
            glyph: AppIcons.arrowUp
            glyphColor: dialog.theme.neutralText
            onClicked: location.up()
        }
        Label {
            objectName: "exportFolder"
            Layout.fillWidth: true
            text: location.shownFolder
            elide: Text.ElideMiddle
            color: dialog.theme.onBackground
            font.pixelSize: 16
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 200
        Layout.topMargin: 8
        radius: 12
        color: dialog.theme.fieldFill
        border.width: 1
        border.color: dialog.theme.fieldBorder
        clip: true

        ListView {
            id: folders
            objectName: "exportFolders"
            anchors.fill: parent
            anchors.margins: 4
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: FolderListModel {
                folder: location.folder
                showFiles: false
                showDotAndDotDot: false
                sortCaseSensitive: false
            }
            delegate: AbstractButton {
                id: entry

                required property string fileName
                required property url fileUrl

                objectName: "exportFolder_" + fileName
                width: folders.width - 12
                implicitHeight: 40
                leftPadding: 12
                rightPadding: 12
                focusPolicy: Qt.StrongFocus
                text: fileName
                Accessible.role: Accessible.Button
                Accessible.name: fileName
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: location.folder = fileUrl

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
                        text: AppIcons.folder
                        size: 20
                        color: dialog.theme.neutralText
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
                visible: folders.count === 0
                text: "Aucun sous-dossier"
                color: dialog.theme.neutralText
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 8

        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "exportSaveCancel"
            text: "ANNULER"
            onClicked: dialog.done(undefined)
        }
        PrimaryButton {
            objectName: "exportSaveButton"
            implicitWidth: 160
            implicitHeight: 48
            enabled: dialog.chosenFile.toString().length > 0
            text: "ENREGISTRER"
            onActivated: dialog.save()
        }
    }
}
