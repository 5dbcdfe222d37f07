import QtQuick
import QtQuick.Controls
import Mivora

// The small label over a chart's hovered or focused bar, in the text colour of the surface.
Rectangle {
    id: tip

    property alias text: label.text
    readonly property themeData theme: Providers.theme.current

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: 8
    color: theme.surface
    border.width: 1
    border.color: theme.cardBorder

    Label {
        id: label
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        color: tip.theme.onSurface
        font.pixelSize: 13
        font.weight: Font.Bold
    }
}
