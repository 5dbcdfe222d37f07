pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// "Budget vs Dépenses (par catégorie)": per category a planned bar and an actual bar rising from 0,
// its short label underneath, no grid or border; 1.5 times as wide as high. Bars count from the
// first category's planned bar: bar 2 × i is category i's planned bar, 2 × i + 1 its actual bar.
AnalyticsBarChart {
    id: chart

    // {label, name, planned: {ratio, color, tip}, actual: {ratio, color, tip}} per category.
    required property var groups
    readonly property real barWidth: 8
    readonly property real barsSpace: 2
    readonly property real groupWidth: 2 * barWidth + barsSpace
    readonly property real labelStrip: 22
    readonly property real plotHeight: height - labelStrip
    readonly property real gap: (width - groups.length * groupWidth) / (groups.length + 1)
    readonly property themeData theme: Providers.theme.current

    function figure(index) {
        const group = groups[Math.floor(index / 2)];
        return index % 2 === 0 ? group.planned : group.actual;
    }

    title: "Budget vs Dépenses (par catégorie)"
    tipObjectName: "budgetTip"
    implicitHeight: width / 1.5
    count: groups.length * 2
    currentName: count > 0 ? groups[Math.floor(currentIndex / 2)].name : ""
    tipText: tipIndex >= 0 ? figure(tipIndex).tip : ""
    tipCenterX: gap + Math.floor(tipIndex / 2) * (groupWidth + gap) + (tipIndex % 2) * (barWidth + barsSpace)
                + barWidth / 2
    tipTop: tipIndex >= 0 ? plotHeight * (1 - figure(tipIndex).ratio) : 0

    Repeater {
        model: chart.groups

        // The group's column; its left half finds the planned bar, its right half the actual bar.
        Item {
            id: column

            required property var modelData
            required property int index

            objectName: "budgetGroup_" + index
            x: chart.gap / 2 + index * (chart.groupWidth + chart.gap)
            width: chart.groupWidth + chart.gap
            height: chart.height

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 0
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
                height: chart.labelStrip
                verticalAlignment: Text.AlignVCenter
                text: column.modelData.label
                color: chart.theme.neutralText
                font.pixelSize: 10
            }
            Row {
                height: chart.plotHeight
                Repeater {
                    model: 2

                    Item {
                        id: half

                        required property int index

                        width: column.width / 2
                        height: chart.plotHeight
                        HoverHandler {
                            onHoveredChanged: chart.hover(2 * column.index + half.index, hovered)
                        }
                    }
                }
            }
        }
    }
}
