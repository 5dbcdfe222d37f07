pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Mivora

// The two series of a paired chart, each as a small swatch of its colour and its name.
Row {
    id: legend

    required property BarPairModel pairs
    readonly property themeData theme: Providers.theme.current

    spacing: 16

    Entry {
        objectName: "legendEntry_0"
        name: legend.pairs.firstSeriesName
        colourRole: legend.pairs.firstSeriesColour
    }
    Entry {
        objectName: "legendEntry_1"
        name: legend.pairs.secondSeriesName
        colourRole: legend.pairs.secondSeriesColour
    }

    component Entry: Row {
        id: entry

        required property string name
        required property string colourRole

        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            radius: 3
            color: legend.theme[entry.colourRole]
            border.width: 1
            border.color: legend.theme.neutralText
        }
        Label {
            text: entry.name
            color: legend.theme.onSurface
            font.pixelSize: 12
        }
    }
}
