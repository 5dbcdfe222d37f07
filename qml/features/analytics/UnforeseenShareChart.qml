pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// The share of unforeseen expenses in each month's expenses: one bar per month, standing in a track
// that is the whole of the month's spending, its percentage above the track. A month without expenses
// has neither; its tooltip says so. The month (or year) stands under each bar.
AnalyticsBarChart {
    id: chart

    // One bar per month, oldest first (ShareBarModel: label, name, shown, ratio, percent).
    required property ShareBarModel bars
    readonly property real trackHeight: 144
    readonly property real labelStrip: 28
    readonly property real barWidth: 14
    readonly property real gap: (width - count * barWidth) / (count + 1)
    readonly property themeData theme: Providers.theme.current

    title: "Part des imprévus"
    tipObjectName: "unforeseenTip"
    implicitHeight: 170 + labelStrip
    count: columns.count
    currentName: count > 0 && columns.itemAt(currentIndex) ? columns.itemAt(currentIndex).name : ""
    tipText: tipIndex >= 0 && columns.itemAt(tipIndex) ? columns.itemAt(tipIndex).name : ""
    tipCenterX: gap + tipIndex * (barWidth + gap) + barWidth / 2
    tipTop: height - labelStrip - trackHeight - 18

    Repeater {
        id: columns
        model: chart.bars

        Item {
            id: column

            required property int index
            required property string label
            required property string name
            required property bool shown
            required property real ratio
            required property string percent

            objectName: "unforeseenBar_" + index
            x: chart.gap / 2 + index * (chart.barWidth + chart.gap)
            width: chart.barWidth + chart.gap
            height: chart.height

            Rectangle {
                id: track
                visible: column.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: chart.labelStrip
                width: chart.barWidth
                height: chart.trackHeight
                radius: 6
                color: chart.theme.cardBorder
            }
            Rectangle {
                id: bar
                objectName: "bar"
                visible: column.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: chart.labelStrip
                width: chart.barWidth
                height: 4 + (chart.trackHeight - 4) * column.ratio
                radius: 6
                Accessible.role: Accessible.Graphic
                Accessible.name: column.name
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
                visible: column.shown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: track.top
                anchors.bottomMargin: 2
                text: column.percent
                color: chart.theme.neutralText
                font.pixelSize: 11
            }
            Label {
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
            HoverHandler {
                onHoveredChanged: chart.hover(column.index, hovered)
            }
        }
    }
}
