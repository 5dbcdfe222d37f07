import QtQuick
import Mivora

// A progress bar 8 high: the track, and the fill over `ratio` (0 to 1) of its width.
Item {
    id: bar

    property real ratio
    property color fill
    property color track: Providers.theme.current.track
    property real trackOpacity: 1
    property real radius: 4

    implicitHeight: 8
    Accessible.role: Accessible.ProgressBar
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: bar.radius
        color: bar.track
        opacity: bar.trackOpacity
    }
    Rectangle {
        objectName: bar.objectName + "Fill"
        width: parent.width * bar.ratio
        height: parent.height
        radius: bar.radius
        color: bar.fill
        visible: bar.ratio > 0
    }
}
