import QtQuick
import QtQuick.Controls

// The failure of the last attempt, in red on a pale red box.
Rectangle {
    id: box

    property alias text: message.text

    implicitHeight: message.implicitHeight + 24
    radius: 12
    color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.1)
    border.width: 1
    border.color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.3)

    Label {
        id: message
        objectName: box.objectName + "Text"
        anchors.fill: parent
        anchors.margins: 12
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: "#EF4444"
    }
}
