pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// Bars in pairs (a month's income and expenses, a budget's planned and actual amounts): a legend,
// then per pair two bars rising from 0 on a value scale of three gridlines, the pair's label
// underneath (elided; the tooltip of a hovered or focused bar gives it in full with the bar's amount).
// Bars count from the first pair's first bar: bar 2 × i is pair i's first bar, 2 × i + 1 its second.
AnalyticsBarChart {
    id: chart

    // The pairs (BarPairModel: label, name, and ratio, tip and colour role of each bar; its two
    // series for the legend).
    required property BarPairModel pairs
    required property ScaleLineModel scale
    // The objectNames of a pair's items: firstBarName + i, secondBarName + i, groupName + i.
    required property string firstBarName
    required property string secondBarName
    required property string groupName
    readonly property real legendStrip: 28
    readonly property real labelStrip: 28
    readonly property real axisWidth: 96
    readonly property real plotTop: legendStrip + 8
    readonly property real plotHeight: height - plotTop - labelStrip
    readonly property real slot: count > 0 ? (width - axisWidth) / (count / 2) : 0
    readonly property real barsSpace: 4
    // Bars a third of their pair's room each, at least 8 and at most 40 wide.
    readonly property real barWidth: Math.max(8, Math.min(40, slot / 3))
    readonly property themeData theme: Providers.theme.current
    readonly property Item tipGroup: tipIndex >= 0 ? groups.itemAt(Math.floor(tipIndex / 2)) : null
    readonly property Item currentGroup: count > 0 ? groups.itemAt(Math.floor(currentIndex / 2)) : null

    count: groups.count * 2
    currentName: currentGroup ? currentGroup.name : ""
    tipText: tipGroup ? (tipIndex % 2 === 0 ? tipGroup.firstTip : tipGroup.secondTip) : ""
    tipCenterX: axisWidth + Math.floor(tipIndex / 2) * slot + slot / 2 + (tipIndex % 2 === 0 ? -1 : 1)
                * (barWidth + barsSpace) / 2
    tipTop: tipGroup ? plotTop + plotHeight * (1 - (tipIndex % 2 === 0 ? tipGroup.firstRatio
                                                                       : tipGroup.secondRatio)) : 0

    ChartLegend {
        x: chart.axisWidth
        height: chart.legendStrip
        pairs: chart.pairs
    }

    ChartGridLines {
        width: chart.width
        height: chart.height
        lines: chart.scale
        axisWidth: chart.axisWidth
        plotTop: chart.plotTop
        plotHeight: chart.plotHeight
    }

    Repeater {
        id: groups
        model: chart.pairs

        // The pair's column; its left half finds the first bar, its right half the second.
        Item {
            id: column

            required property int index
            required property string label
            required property string name
            required property real firstRatio
            required property string firstTip
            required property string firstColour
            required property real secondRatio
            required property string secondTip
            required property string secondColour

            objectName: chart.groupName + index
            x: chart.axisWidth + index * chart.slot
            width: chart.slot
            height: chart.height

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: chart.plotTop
                height: chart.plotHeight
                spacing: chart.barsSpace

                Repeater {
                    model: 2

                    Rectangle {
                        required property int index
                        readonly property bool first: index === 0

                        objectName: (first ? chart.firstBarName : chart.secondBarName) + column.index
                        y: chart.plotHeight - height
                        width: chart.barWidth
                        height: chart.plotHeight * (first ? column.firstRatio : column.secondRatio)
                        radius: 4
                        color: chart.theme[first ? column.firstColour : column.secondColour]
                        Accessible.role: Accessible.Graphic
                        Accessible.name: column.name
                    }
                }
            }
            Label {
                objectName: "groupLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: column.width
                height: chart.labelStrip
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: column.label
                elide: Text.ElideRight
                color: chart.theme.neutralText
                font.pixelSize: 12
            }
            Row {
                height: chart.height
                Repeater {
                    model: 2

                    Item {
                        id: half

                        required property int index

                        width: column.width / 2
                        height: chart.height
                        HoverHandler {
                            onHoveredChanged: chart.hover(2 * column.index + half.index, hovered)
                        }
                    }
                }
            }
        }
    }
}
