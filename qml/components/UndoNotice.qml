import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// At the bottom of the window after a deletion: "Transaction supprimée" with "Annuler" while the undo
// stands (Ctrl+Z too), then what the undo gave. Not a popup, so Tab reaches "Annuler" like any other
// control; announced to screen readers as an alert.
Rectangle {
    id: notice

    required property DeletionUndo undo
    readonly property themeData theme: Providers.theme.current
    property bool offering: false

    function tell(message, offer) {
        text.text = message
        offering = offer
        visible = true
        closing.interval = offer ? undo.offerMs : 4000
        closing.restart()
    }

    objectName: "undoNotice"
    visible: false
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    anchors.horizontalCenter: parent.horizontalCenter
    width: row.implicitWidth + 36
    height: Math.max(row.implicitHeight + 16, 52)
    radius: 8
    color: theme.noticeFill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text.text

    Connections {
        target: notice.undo
        function onOffered(message) { notice.tell(message, true) }
        function onUndone(message) { notice.tell(message, false) }
        function onFailed(message) { notice.tell(message, false) }
    }
    Timer {
        id: closing
        onTriggered: {
            notice.visible = false
            notice.offering = false
        }
    }
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: notice.offering
        onActivated: undoButton.clicked()
    }
    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        spacing: 16

        Label {
            id: text
            objectName: "undoNoticeText"
            color: notice.theme.onNotice
            Layout.maximumWidth: 480
            wrapMode: Text.Wrap
        }
        TextButton {
            id: undoButton
            objectName: "undoButton"
            visible: notice.offering
            text: "Annuler"
            implicitHeight: 36
            foreground: notice.theme.onNotice
            Accessible.name: "Annuler la suppression"
            onClicked: {
                notice.offering = false
                notice.undo.undo()
            }
        }
    }
}
