pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// The series of a chart, each as a small swatch of its colour and its name.
Row {
    id: legend

    // {text, color} per series.
    required property var entries
    readonly property themeData theme: Providers.theme.current

    spacing: 16

    Repeater {
        model: legend.entries

        Row {
            id: entry

            required property var modelData
            required property int index

            objectName: "legendEntry_" + index
            spacing: 6

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 3
                color: entry.modelData.color
                border.width: 1
                border.color: legend.theme.neutralText
            }
            Label {
                text: entry.modelData.text
                color: legend.theme.onSurface
                font.pixelSize: 12
            }
        }
    }
}
