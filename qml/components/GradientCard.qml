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
            anchors.fill: parent
            antialiasing: true

            ShapePath {
                readonly property real r: Math.min(card.radius, card.width / 2, card.height / 2)

                strokeColor: "transparent"
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: card.width; y2: card.height
                    GradientStop { position: 0; color: card.theme.primary }
                    GradientStop { position: 1; color: card.theme.gradientEnd }
                }
                startX: r; startY: 0
                PathLine { x: card.width - r; y: 0 }
                PathArc { x: card.width; y: r; radiusX: r; radiusY: r }
                PathLine { x: card.width; y: card.height - r }
                PathArc { x: card.width - r; y: card.height; radiusX: r; radiusY: r }
                PathLine { x: r; y: card.height }
                PathArc { x: 0; y: card.height - r; radiusX: r; radiusY: r }
                PathLine { x: 0; y: r }
                PathArc { x: r; y: 0; radiusX: r; radiusY: r }
            }
        }
    }
}
