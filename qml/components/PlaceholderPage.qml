import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A titled page standing in for a screen that is not built yet.
PageBackground {
    id: page

    property string title
    // Pushed pages offer a way back; sections show the avatar like the finished screens will.
    property bool canGoBack: false
    property bool showAvatar: false

    RowLayout {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        height: 56
        spacing: 8

        IconButton {
            objectName: "backButton"
            visible: page.canGoBack
            text: "Retour"
            glyph: AppIcons.back
            onClicked: Providers.router.pop()
        }
        Label {
            objectName: "pageTitle"
            Layout.leftMargin: page.canGoBack ? 0 : 8
            text: page.title
            color: Providers.theme.current.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Item { Layout.fillWidth: true }
        UserAvatar {
            visible: page.showAvatar
        }
    }
    Label {
        anchors.centerIn: parent
        text: page.title
        font.pixelSize: 28
        font.weight: Font.Bold
        opacity: 0.25
    }
}
