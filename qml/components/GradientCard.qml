import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Mivora

// A block of content on the primary gradient, from the primary colour at the top-left corner to its
// faded end at the bottom-right, over the primary colour's soft shadow. Texts inside are drawn in the
// colour that reads on the primary fill. A Rectangle's gradient cannot run diagonally, so a Shape
// draws the rounded box.
Pane {
    id: card

    property real radius: 24
    readonly property themeData theme: Providers.theme.current

    padding: 24
    Material.foreground: theme.onPrimary

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: card.radius
            color: card.theme.primaryShadow
            offsetY: 4
            blur: 12
        }
        Shape {
            id: shape

            readonly property real r: Math.min(card.radius, width / 2, height / 2)

            anchors.fill: parent
            antialiasing: true
            // Drawn into a layer: the software renderer paints a shape lying wholly outside the clip
            // of a scrolling area without that clip, over the bars around it; a layer is clipped.
            layer.enabled: true

            ShapePath {
                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: shape.width; y2: shape.height
                    GradientStop { position: 0; color: card.theme.primary }
                    GradientStop { position: 1; color: card.theme.gradientEnd }
                }
                startX: shape.r; startY: 0
                PathLine { x: shape.width - shape.r; y: 0 }
                PathArc { x: shape.width; y: shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: shape.width; y: shape.height - shape.r }
                PathArc { x: shape.width - shape.r; y: shape.height; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: shape.r; y: shape.height }
                PathArc { x: 0; y: shape.height - shape.r; radiusX: shape.r; radiusY: shape.r }
                PathLine { x: 0; y: shape.r }
                PathArc { x: shape.r; y: 0; radiusX: shape.r; radiusY: shape.r }
            }
        }
    }
}
