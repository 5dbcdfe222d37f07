import QtQuick
import QtQuick.Controls
import Mivora

// A button drawn as one glyph. Its `text` is not drawn: it names the action for screen readers and
// in the tooltip, in French ("Fermer", "Retour"). Given a `fill`, it is a filled disc.
AbstractButton {
    id: button

    property string glyph
    property real glyphSize: 24
    property color glyphColor: theme.topBarForeground
    property color fill: "transparent"
    readonly property themeData theme: Providers.theme.current

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    ToolTip.text: text
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: visualFocus ? 0 : 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: width / 2
        color: button.fill

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.down ? button.theme.pressedFill : button.hovered ? button.theme.hoverFill : "transparent"
        }
        FocusRing {
            visible: button.visualFocus
            fill: button.fill
            edgeRadius: button.width / 2
        }
    }
    contentItem: MaterialIcon {
        text: button.glyph
        size: button.glyphSize
        color: button.glyphColor
    }
}
