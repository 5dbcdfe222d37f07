import QtQuick
import QtQuick.Controls
import Mivora

// A flat button that is its label alone (with an optional glyph before it), optionally outlined;
// hover and press tint it.
AbstractButton {
    id: button

    property color foreground: theme.onBackground
    property bool outlined: false
    property string glyph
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
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyph.length > 0
                text: button.glyph
                size: 20
                color: button.foreground
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.foreground
            }
        }
    }
}
