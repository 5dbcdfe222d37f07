import QtQuick
import QtQuick.Controls

// A transient message at the bottom of the window.
Popup {
    id: notice

    function show(message) {
        text.text = message
        open()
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
        color: "#323232"
    }
    contentItem: Label {
        id: text
        objectName: "noticeText"
        color: "white"
    }

    Timer {
        id: closing
        interval: 3000
        onTriggered: notice.close()
    }
}
