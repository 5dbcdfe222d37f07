import QtQuick
import QtQuick.Controls
import Mivora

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
        color: Providers.theme.current.noticeFill
    }
    contentItem: Label {
        id: text
        objectName: "noticeText"
        color: Providers.theme.current.onNotice
    }

    Timer {
        id: closing
        interval: 3000
        onTriggered: notice.close()
    }
}
