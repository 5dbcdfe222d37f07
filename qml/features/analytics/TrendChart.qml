pragma ComponentBehavior: Bound
import QtQuick
import Mivora

// "Tendance Mensuelle": a legend, then one bar per month, spread evenly on a value scale of three
// gridlines and standing on the bottom of the chart. A bar's tooltip reads its month and amount.
AnalyticsBarChart {
    id: chart

    // {height, name} per month, oldest first; a height is 4 plus up to 140 for the scale's top.
    required property var bars
    // {ratio, text} per gridline, lowest first.
    required property ScaleLineModel scale
    readonly property real legendStrip: 28
    readonly property real axisWidth: 96
    readonly property real barWidth: 14
    readonly property real gap: (width - axisWidth - count * barWidth) / (count + 1)
    readonly property themeData theme: Providers.theme.current

    title: "Tendance Mensuelle"
    tipObjectName: "trendTip"
    implicitHeight: legendStrip + 8 + 144
    count: bars.length
    currentName: count > 0 ? bars[currentIndex].name : ""
    tipText: tipIndex >= 0 ? bars[tipIndex].name : ""
    tipCenterX: axisWidth + gap + tipIndex * (barWidth + gap) + barWidth / 2
    tipTop: tipIndex >= 0 ? height - bars[tipIndex].height : 0

    ChartLegend {
        objectName: "trendLegend"
        x: chart.axisWidth
        height: chart.legendStrip
        entries: [{ text: "Entrées et sorties du mois", color: chart.theme.primary }]
    }

    ChartGridLines {
        width: chart.width
        height: chart.height
        lines: chart.scale
        axisWidth: chart.axisWidth
        plotTop: chart.height - 144
        plotHeight: 140
    }

    Repeater {
        model: chart.bars

        // The bar's column, as wide as its share of the width, so hovering near a thin bar finds it.
        Item {
            id: column

            required property var modelData
            required property int index

            objectName: "trendBar_" + index
            x: chart.axisWidth + chart.gap / 2 + index * (chart.barWidth + chart.gap)
            width: chart.barWidth + chart.gap
            height: chart.height

            Rectangle {
                objectName: "bar"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: chart.barWidth
                height: column.modelData.height
                radius: 6
                Accessible.role: Accessible.Graphic
                Accessible.name: column.modelData.name
                gradient: Gradient {
                    GradientStop { position: 0; color: chart.theme.primary }
                    GradientStop {
                        position: 1
                        color: chart.theme.translucent(chart.theme.primary, 0.6)
                    }
                }
            }
            HoverHandler {
                onHoveredChanged: chart.hover(column.index, hovered)
            }
        }
    }
}
