import QtQuick
import QtQuick.Controls
import Mivora

// A flat button that is its label alone, optionally outlined; hover and press tint it.
AbstractButton {
    id: button

    property color foreground: theme.onBackground
    property bool outlined: false
    readonly property themeData theme: Providers.theme.current

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 44
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    font.weight: Font.DemiBold
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 12
        color: button.down ? button.theme.pressedFill : button.hovered ? button.theme.hoverFill : "transparent"
        border.width: button.outlined ? 1 : 0
        border.color: button.theme.cardBorder

        FocusRing {
            visible: button.visualFocus
            edgeRadius: parent.radius
        }
    }
    contentItem: Label {
        text: button.text
        font: button.font
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
