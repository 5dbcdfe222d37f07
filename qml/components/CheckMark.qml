import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// A check box in the theme's colours; screen readers know it by `label`.
T.CheckBox {
    id: control

    property string label
    readonly property themeData theme: Providers.theme.current

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    Accessible.name: label

    indicator: Rectangle {
        anchors.centerIn: parent
        width: 20
        height: 20
        radius: 4
        color: control.checked ? control.theme.primary : "transparent"
        border.width: 2
        border.color: control.checked ? control.theme.primary : control.theme.neutralText

        MaterialIcon {
            anchors.centerIn: parent
            visible: control.checked
            text: AppIcons.check
            size: 16
            color: control.theme.onPrimary
        }
        FocusRing {
            visible: control.visualFocus
            edgeRadius: parent.radius
        }
    }
}
