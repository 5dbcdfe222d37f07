import QtQuick
import QtQuick.Controls
import Mivora

// Shows the router's dialog route as a modal dialog over the current screen. Closing it (Escape, a click
// outside, or the content's own close) pops its location; popping the location closes it.
Dialog {
    id: dialog

    readonly property url screen: Providers.router.dialogScreen

    objectName: "routeDialog"
    anchors.centerIn: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    background: Rectangle {
        radius: 16
        color: Providers.theme.current.surface
        border.width: 1
        border.color: Providers.theme.current.cardBorder
    }
    contentItem: Loader { id: content }

    onScreenChanged: {
        if (screen.toString() === "") {
            close()
            return
        }
        content.setSource(screen, Providers.router.dialogArguments)
        open()
    }
    onClosed: {
        if (Providers.router.dialogScreen.toString() !== "")
            Providers.router.pop()
        content.source = ""
    }
}
