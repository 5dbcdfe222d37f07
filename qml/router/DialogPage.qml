import QtQuick
import QtQuick.Controls
import Mivora

// A route shown as a modal dialog over the current screen; closing the dialog pops its location.
Item {
    id: root

    required property url screen
    required property var arguments

    Dialog {
        id: dialog
        objectName: "routeDialog"
        anchors.centerIn: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        contentItem: Loader {
            objectName: "routeDialogContent"
            Component.onCompleted: setSource(root.screen, root.arguments)
        }
        onClosed: Providers.router.pop()
        Component.onCompleted: open()
    }
}
