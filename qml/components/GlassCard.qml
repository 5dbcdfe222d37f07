import QtQuick
import QtQuick.Controls
import Mivora

// A rounded, bordered box around a block of content, with a soft shadow.
Pane {
    id: card

    property real radius: 20
    readonly property themeData theme: Providers.theme.current

    padding: 20
    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: card.radius
            color: card.theme.cardShadow
            offsetY: 4
            blur: 10
        }
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: card.theme.surface
            border.width: 1
            border.color: card.theme.cardBorder
            Behavior on color { ThemeColorAnimation {} }
            Behavior on border.color { ThemeColorAnimation {} }
        }
    }
}
