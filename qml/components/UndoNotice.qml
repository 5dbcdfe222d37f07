import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// At the bottom of the window after a deletion or an import: "Transaction supprimée" with "Annuler" while the undo
// stands (Ctrl+Z too), then what the undo gave. Not a popup, so Tab reaches "Annuler" like any other
// control; announced to screen readers as an alert.
Rectangle {
    id: notice

    required property DeletionUndo undo
    readonly property themeData theme: Providers.theme.current

    objectName: "undoNotice"
    visible: undo.message.length > 0
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    anchors.horizontalCenter: parent.horizontalCenter
    width: row.implicitWidth + 36
    height: Math.max(row.implicitHeight + 16, 52)
    radius: 8
    color: theme.noticeFill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: undo.message

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: notice.undo.offering
        onActivated: notice.undo.undo()
    }
    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        spacing: 16

        Label {
            objectName: "undoNoticeText"
            text: notice.undo.message
            color: notice.theme.onNotice
            Layout.maximumWidth: 480
            wrapMode: Text.Wrap
        }
        TextButton {
            objectName: "undoButton"
            visible: notice.undo.offering
            text: "Annuler"
            implicitHeight: 36
            foreground: notice.theme.onNotice
            Accessible.name: notice.undo.undoName
            onClicked: notice.undo.undo()
        }
    }
}
