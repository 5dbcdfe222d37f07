import QtQuick
import QtQuick.Controls
import Mivora

// The failure of the last attempt, in red on a pale red box.
Rectangle {
    id: box

    property alias text: message.text

    implicitHeight: message.implicitHeight + 24
    radius: 12
    color: Providers.theme.current.errorContainer
    border.width: 1
    border.color: Providers.theme.current.errorBorder

    Label {
        id: message
        objectName: box.objectName + "Text"
        anchors.fill: parent
        anchors.margins: 12
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        // Manrope joins "--" into a dash, which would misspell a command the message names.
        font.preferShaping: false
        color: Providers.theme.current.errorText
    }
}
