import QtQuick
import QtQuick.Controls
import Mivora

// The appearance's raised button: a rounded fill (the primary colour unless another is given), an
// optional glyph before the bold label, both in black or white, whichever reads on the fill. Quick
// actions give their own fill and turn on the shadow.
AbstractButton {
    id: button

    property color fill: theme.primary
    property string glyph
    property bool shadowed: false
    property real radius: 12
    readonly property themeData theme: Providers.theme.current
    readonly property color foreground: theme.textOn(fill)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    topPadding: 12
    bottomPadding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    opacity: enabled ? 1 : 0.5
    font.pixelSize: 16
    font.weight: Font.Bold
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            visible: button.shadowed
            radius: button.radius
            color: button.theme.shadowOf(button.fill)
            offsetY: 4
            blur: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: button.radius
            color: button.fill
            Behavior on color { ThemeColorAnimation {} }
        }
        Rectangle {
            anchors.fill: parent
            radius: button.radius
            color: button.down ? button.theme.pressedFill : button.hovered ? button.theme.hoverFill : "transparent"
        }
        FocusRing {
            visible: button.visualFocus
            fill: button.fill
            edgeRadius: button.radius
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8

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
