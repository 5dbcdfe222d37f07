pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Mivora

// The ring of expense slices. The pointer highlights the slice under it; with the keyboard focus,
// Left and Right move the highlight and Escape clears it. Each slice is named for screen readers.
Control {
    id: ring

    required property ExpenseRingModel slices
    readonly property themeData theme: Providers.theme.current
    readonly property real centreX: width / 2
    readonly property real centreY: height / 2
    // The ring's sizes, from the centre: its empty middle, and the outer edge of a slice, plain and
    // highlighted.
    readonly property real holeRadius: 30
    readonly property real outerRadius: 70
    readonly property real highlightedOuterRadius: 80

    function pointAt(x: real, y: real) {
        ring.slices.pointAt(x - ring.centreX, y - ring.centreY, ring.holeRadius, ring.outerRadius,
                            ring.highlightedOuterRadius)
    }

    objectName: "expenseRing"
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Chart
    Accessible.name: "Dépenses par catégorie"
    Keys.onLeftPressed: slices.highlightNext(-1)
    Keys.onRightPressed: slices.highlightNext(1)
    Keys.onEscapePressed: event => {
        if (slices.touchedIndex < 0) {
            event.accepted = false
            return
        }
        slices.touchedIndex = -1
    }

    background: FocusRing {
        visible: ring.visualFocus
        edgeRadius: 12
    }

    // The slices are drawn into one layer: the software renderer paints a shape lying wholly outside
    // the clip of a scrolling area without that clip, over the bars around it; a layer is clipped.
    Item {
        anchors.fill: parent
        layer.enabled: true

        Repeater {
            model: ring.slices

            Item {
                id: slice

                required property string percentText
                required property int colourIndex
                required property real startAngle
                required property real sweepAngle
                required property string accessibleName
                required property int index
                readonly property bool highlighted: ring.slices.touchedIndex === index
                readonly property real outer: highlighted ? ring.highlightedOuterRadius : ring.outerRadius
                // Halfway across the slice's ring.
                readonly property point labelAt: ring.slices.labelPoint(index,
                                                                        (ring.holeRadius + outer) / 2)

                objectName: "slice_" + index
                anchors.fill: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: accessibleName

                Shape {
                    anchors.fill: parent
                    antialiasing: true

                    ShapePath {
                        fillColor: ring.theme.chartColour(slice.colourIndex)
                        strokeColor: "transparent"
                        startX: ring.centreX + ring.holeRadius
                                * Math.cos(slice.startAngle * Math.PI / 180)
                        startY: ring.centreY + ring.holeRadius
                                * Math.sin(slice.startAngle * Math.PI / 180)

                        PathAngleArc {
                            centerX: ring.centreX
                            centerY: ring.centreY
                            radiusX: slice.outer
                            radiusY: slice.outer
                            startAngle: slice.startAngle
                            sweepAngle: slice.sweepAngle
                            moveToStart: false
                        }
                        PathAngleArc {
                            centerX: ring.centreX
                            centerY: ring.centreY
                            radiusX: ring.holeRadius
                            radiusY: ring.holeRadius
                            startAngle: slice.startAngle + slice.sweepAngle
                            sweepAngle: -slice.sweepAngle
                            moveToStart: false
                        }
                    }
                }
                Label {
                    objectName: "sliceLabel_" + slice.index
                    x: ring.centreX + slice.labelAt.x - width / 2
                    y: ring.centreY + slice.labelAt.y - height / 2
                    text: slice.percentText
                    color: ring.theme.chartLabel
                    font.pixelSize: slice.highlighted ? 16 : 12
                    font.weight: Font.Bold
                }
            }
        }
    }

    MouseArea {
        objectName: "expenseRingPointer"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        // Entering reports no position change: the first point under the pointer comes from here.
        onEntered: ring.pointAt(mouseX, mouseY)
        onPositionChanged: mouse => ring.pointAt(mouse.x, mouse.y)
        onPressed: mouse => ring.pointAt(mouse.x, mouse.y)
        onReleased: ring.slices.touchedIndex = -1
        onCanceled: ring.slices.touchedIndex = -1
        onExited: ring.slices.touchedIndex = -1
    }
}
