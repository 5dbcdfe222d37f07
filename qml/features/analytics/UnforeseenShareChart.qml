pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// The share of unforeseen expenses in each month's expenses: one bar per month, standing in a track
// that is the whole of the month's spending, its percentage above the track. A month without expenses
// has neither; its tooltip says so.
AnalyticsBarChart {
    id: chart

    // {shown, height, percent, name} per month, oldest first.
    required property var bars
    required property real trackHeight
    readonly property real barWidth: 14
    readonly property real gap: (width - count * barWidth) / (count + 1)
    readonly property themeData theme: Providers.theme.current

    title: "Part des imprévus"
    tipObjectName: "unforeseenTip"
    implicitHeight: 170
    count: bars.length
    currentName: count > 0 ? bars[currentIndex].name : ""
    tipText: tipIndex >= 0 ? bars[tipIndex].name : ""
    tipCenterX: gap + tipIndex * (barWidth + gap) + barWidth / 2
    tipTop: height - trackHeight - 18

    Repeater {
        model: chart.bars

        Item {
            id: column

            required property var modelData
            required property int index

            objectName: "unforeseenBar_" + index
            x: chart.gap / 2 + index * (chart.barWidth + chart.gap)
            width: chart.barWidth + chart.gap
            height: chart.height

            Rectangle {
                id: track
                visible: column.modelData.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: chart.barWidth
                height: chart.trackHeight
                radius: 6
                color: chart.theme.cardBorder
            }
            Rectangle {
                id: bar
                objectName: "bar"
                visible: column.modelData.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: chart.barWidth
                height: column.modelData.height
                radius: 6
                Accessible.role: Accessible.Graphic
                Accessible.name: column.modelData.name
                gradient: Gradient {
                    GradientStop { position: 0; color: chart.theme.warning }
                    GradientStop {
                        position: 1
                        color: chart.theme.translucent(chart.theme.warning, 0.6)
                    }
                }
            }
            Label {
                objectName: "percent"
                visible: column.modelData.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: track.top
                anchors.bottomMargin: 2
                text: column.modelData.percent
                color: chart.theme.neutralText
                font.pixelSize: 11
            }
            HoverHandler {
                onHoveredChanged: chart.hover(column.index, hovered)
            }
        }
    }
}
