pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// The value scale behind a chart's bars: a thin line per gridline across the plot, its amount at the
// left in the axis strip.
Item {
    id: grid

    // The gridlines, lowest first (ScaleLineModel: ratio, amount).
    required property ScaleLineModel lines
    // The strip at the left that holds the amounts, and the plot's top and height.
    required property real axisWidth
    required property real plotTop
    required property real plotHeight
    readonly property themeData theme: Providers.theme.current

    Repeater {
        model: grid.lines

        Item {
            id: line

            required property real ratio
            required property string amount
            required property int index

            objectName: "gridLine_" + index
            y: Math.round(grid.plotTop + grid.plotHeight * (1 - ratio))
            width: grid.width

            Rectangle {
                x: grid.axisWidth
                width: grid.width - grid.axisWidth
                height: 1
                color: grid.theme.cardBorder
            }
            Label {
                objectName: "gridLabel_" + line.index
                width: grid.axisWidth - 8
                anchors.verticalCenter: parent.top
                horizontalAlignment: Text.AlignRight
                text: line.amount
                color: grid.theme.neutralText
                font.pixelSize: 11
                elide: Text.ElideLeft
            }
        }
    }
}
