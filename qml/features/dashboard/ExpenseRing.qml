pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Mivora

// The ring of expense slices. The pointer highlights the slice under it; with the keyboard focus,
// Left and Right move the highlight and Escape clears it. Each slice is named for screen readers.
Control {
    id: ring

    required property DashboardController controller
    readonly property themeData theme: Providers.theme.current
    readonly property real centreX: width / 2
    readonly property real centreY: height / 2

    objectName: "expenseRing"
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Chart
    Accessible.name: "Dépenses par catégorie"
    Keys.onLeftPressed: controller.highlightNext(-1)
    Keys.onRightPressed: controller.highlightNext(1)
    Keys.onEscapePressed: event => {
        if (controller.touchedIndex < 0) {
            event.accepted = false
            return
        }
        controller.touchedIndex = -1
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
            model: ring.controller.slices

            Item {
                id: slice

                required property var modelData
                required property int index
                readonly property bool highlighted: ring.controller.touchedIndex === index
                readonly property real outer: ring.controller.outerRadius(index)
                readonly property point labelAt: ring.controller.labelPoint(index)

                objectName: "slice_" + index
                anchors.fill: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.accessibleName

                Shape {
                    anchors.fill: parent
                    antialiasing: true

                    ShapePath {
                        fillColor: slice.modelData.color
                        strokeColor: "transparent"
                        startX: ring.centreX + ring.controller.holeRadius
                                * Math.cos(slice.modelData.startAngle * Math.PI / 180)
                        startY: ring.centreY + ring.controller.holeRadius
                                * Math.sin(slice.modelData.startAngle * Math.PI / 180)

                        PathAngleArc {
                            centerX: ring.centreX
                            centerY: ring.centreY
                            radiusX: slice.outer
                            radiusY: slice.outer
                            startAngle: slice.modelData.startAngle
                            sweepAngle: slice.modelData.sweepAngle
                            moveToStart: false
                        }
                        PathAngleArc {
                            centerX: ring.centreX
                            centerY: ring.centreY
                            radiusX: ring.controller.holeRadius
                            radiusY: ring.controller.holeRadius
                            startAngle: slice.modelData.startAngle + slice.modelData.sweepAngle
                            sweepAngle: -slice.modelData.sweepAngle
                            moveToStart: false
                        }
                    }
                }
                Label {
                    objectName: "sliceLabel_" + slice.index
                    x: ring.centreX + slice.labelAt.x - width / 2
                    y: ring.centreY + slice.labelAt.y - height / 2
                    text: slice.modelData.percentText
                    color: slice.modelData.labelColor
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
        onEntered: ring.controller.pointAt(mouseX - ring.centreX, mouseY - ring.centreY)
        onPositionChanged: mouse => ring.controller.pointAt(mouse.x - ring.centreX, mouse.y - ring.centreY)
        onPressed: mouse => ring.controller.pointAt(mouse.x - ring.centreX, mouse.y - ring.centreY)
        onReleased: ring.controller.touchedIndex = -1
        onCanceled: ring.controller.touchedIndex = -1
        onExited: ring.controller.touchedIndex = -1
    }
}
