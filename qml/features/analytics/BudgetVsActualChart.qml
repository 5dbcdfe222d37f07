pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// "Budget vs Dépenses (par catégorie)": a legend, then per category a planned bar and an actual bar
// rising from 0 on a value scale of three gridlines, the category's name underneath (elided; the
// tooltip of a hovered or focused bar gives it in full with the bar's amount). Bars count from the
// first category's planned bar: bar 2 × i is category i's planned bar, 2 × i + 1 its actual bar.
AnalyticsBarChart {
    id: chart

    // {label, name, planned: {ratio, color, tip}, actual: {ratio, color, tip}} per category.
    required property var groups
    // {ratio, text} per gridline, lowest first.
    required property ScaleLineModel scale
    readonly property real legendStrip: 28
    readonly property real labelStrip: 28
    readonly property real axisWidth: 96
    readonly property real plotTop: legendStrip + 8
    readonly property real plotHeight: height - plotTop - labelStrip
    readonly property real slot: groups.length > 0 ? (width - axisWidth) / groups.length : 0
    readonly property real barsSpace: 4
    // Bars a third of their category's room each, at least 8 and at most 40 wide.
    readonly property real barWidth: Math.max(8, Math.min(40, slot / 3))
    readonly property themeData theme: Providers.theme.current

    function figure(index) {
        const group = groups[Math.floor(index / 2)];
        return index % 2 === 0 ? group.planned : group.actual;
    }

    title: "Budget vs Dépenses (par catégorie)"
    tipObjectName: "budgetTip"
    implicitHeight: Math.max(240, width / 2)
    count: groups.length * 2
    currentName: count > 0 ? groups[Math.floor(currentIndex / 2)].name : ""
    tipText: tipIndex >= 0 ? figure(tipIndex).tip : ""
    tipCenterX: axisWidth + Math.floor(tipIndex / 2) * slot + slot / 2 + (tipIndex % 2 === 0 ? -1 : 1)
                * (barWidth + barsSpace) / 2
    tipTop: tipIndex >= 0 ? plotTop + plotHeight * (1 - figure(tipIndex).ratio) : 0

    ChartLegend {
        objectName: "budgetLegend"
        x: chart.axisWidth
        height: chart.legendStrip
        entries: [{ text: "Prévu", color: chart.theme.cardBorder }, { text: "Réel", color: chart.theme.primary }]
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
        model: chart.groups

        // The category's column; its left half finds the planned bar, its right half the actual bar.
        Item {
            id: column

            required property var modelData
            required property int index

            objectName: "budgetGroup_" + index
            x: chart.axisWidth + index * chart.slot
            width: chart.slot
            height: chart.height

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: chart.plotTop
                height: chart.plotHeight
                spacing: chart.barsSpace

                Repeater {
                    model: [column.modelData.planned, column.modelData.actual]

                    Rectangle {
                        required property var modelData
                        required property int index

                        objectName: (index === 0 ? "plannedBar_" : "actualBar_") + column.index
                        y: chart.plotHeight - height
                        width: chart.barWidth
                        height: chart.plotHeight * modelData.ratio
                        radius: 4
                        color: modelData.color
                        Accessible.role: Accessible.Graphic
                        Accessible.name: column.modelData.name
                    }
                }
            }
            Label {
                objectName: "groupLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: column.width - 8
                height: chart.labelStrip
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: column.modelData.label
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
