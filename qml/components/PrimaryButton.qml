import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mivora

// The large call-to-action button of the forms. While busy it shows a progress ring and ignores taps.
AbstractButton {
    id: button

    property bool busy: false
    readonly property color primary: Providers.theme.current.primary

    // Runs the button's action; never emitted while busy.
    signal activated()

    implicitWidth: 240
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: busy ? "Chargement…" : ""
    onClicked: if (!busy) activated()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: 16
            color: Providers.theme.current.primaryShadow
            offsetY: 4
            blur: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: button.primary
            Behavior on color { ThemeColorAnimation {} }
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: button.down ? Providers.theme.current.primaryRipple : "transparent"
        }
        FocusRing {
            visible: button.visualFocus
            fill: button.primary
            edgeRadius: 16
        }
    }

    contentItem: Item {
        Label {
            objectName: "primaryButtonLabel"
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            color: Providers.theme.current.onPrimary
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        BusyIndicator {
            objectName: "primaryButtonBusy"
            anchors.centerIn: parent
            visible: button.busy
            running: button.busy
            width: 24
            height: 24
            padding: 0
            Accessible.name: "Chargement…"
            Material.accent: Providers.theme.current.onPrimary
        }
    }
}
