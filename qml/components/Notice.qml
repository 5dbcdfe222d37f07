import QtQuick
import QtQuick.Controls
import Mivora

// A transient message at the bottom of the window, optionally with one action (its label and the
// function it runs); a message with an action stays longer, for the time to reach it.
Popup {
    id: notice

    property var action: null

    function show(message, actionLabel, action) {
        text.text = message
        actionButton.text = actionLabel || ""
        notice.action = action || null
        open()
        closing.interval = notice.action ? 8000 : 3000
        closing.restart()
    }

    objectName: "notice"
    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 24
    padding: 14
    leftPadding: 20
    rightPadding: 20
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        radius: 8
        color: Providers.theme.current.noticeFill
    }
    contentItem: Row {
        spacing: 16

        Label {
            id: text
            objectName: "noticeText"
            anchors.verticalCenter: parent.verticalCenter
            color: Providers.theme.current.onNotice
        }
        TextButton {
            id: actionButton
            objectName: "noticeAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: notice.action !== null
            implicitHeight: 36
            foreground: Providers.theme.current.onNotice
            onClicked: {
                notice.action()
                notice.close()
            }
        }
    }

    Timer {
        id: closing
        onTriggered: notice.close()
    }
}
