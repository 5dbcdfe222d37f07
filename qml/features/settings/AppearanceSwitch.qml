import QtQuick
import QtQuick.Templates as T
import Mivora

// An on/off switch in the primary colour. Material's own handle is drawn with an elevation shader the
// software scene graph lacks, so this one is made of plain rectangles.
T.Switch {
    id: control

    readonly property themeData theme: Providers.theme.current

    implicitWidth: 48
    implicitHeight: 28
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Mode sombre"

    indicator: Rectangle {
        width: 44
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        radius: height / 2
        color: control.checked ? control.theme.primary : control.theme.track
        Behavior on color { ThemeColorAnimation {} }

        FocusRing {
            visible: control.visualFocus
            edgeRadius: parent.radius
        }

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: control.theme.switchHandle
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
