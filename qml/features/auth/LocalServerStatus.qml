import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// What the app's own server is doing, while it is not simply running: starting, or stopped for
// good with the reason. Nothing is shown for a server that runs or for a remote backend.
ColumnLayout {
    id: status

    required property LocalServerKeeper server

    visible: server.starting || server.error.length > 0
    spacing: 0

    RowLayout {
        objectName: "localServerStarting"
        visible: status.server.starting
        spacing: 12

        BusyIndicator {
            running: parent.visible
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
            Material.accent: Providers.theme.current.primaryText
        }
        Label {
            Layout.fillWidth: true
            text: "Démarrage du serveur local…"
            wrapMode: Text.Wrap
            color: Providers.theme.current.bodyText
            Accessible.role: Accessible.StatusBar
        }
    }
    AuthErrorBox {
        objectName: "localServerError"
        Layout.fillWidth: true
        visible: status.server.error.length > 0
        text: status.server.error
    }
}
