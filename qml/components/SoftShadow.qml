import QtQuick
import Mivora

// A blurred drop shadow drawn as stacked, growing, translucent rounded rectangles: the software
// scene graph has no shader effects.
Item {
    id: shadow

    property color color: Providers.theme.current.cardShadow
    property real radius
    property real offsetY: 4
    property real blur: 10
    readonly property int layers: 4

    Repeater {
        model: shadow.layers
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur / 2 * index / (shadow.layers - 1)

            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / shadow.layers)
        }
    }
}
