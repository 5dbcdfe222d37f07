import QtQuick
import QtQuick.Controls
import Mivora

// The decorative banner: a remote picture when one is configured, darkened towards the bottom, with
// the screen's title and subtitle at the bottom left.
Item {
    id: banner

    property string title
    property string subtitle
    // The colour around the banner, used to round the picture's corners.
    property color surroundingColor: Providers.theme.current.background
    readonly property real radius: 16

    implicitHeight: 160

    Image {
        id: picture
        objectName: "bannerPicture"
        anchors.fill: parent
        source: RemoteImages.bannerImageUrl
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
    // A frame in the surrounding colour hides the picture's corners: no shader is needed to round it.
    Rectangle {
        visible: picture.visible
        anchors.fill: parent
        anchors.margins: -8
        radius: banner.radius + 8
        color: "transparent"
        border.width: 8
        border.color: banner.surroundingColor
    }
    Rectangle {
        anchors.fill: parent
        radius: banner.radius
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            // Full strength from where the title starts, so the texts read on any picture.
            GradientStop { position: 0.45; color: Providers.theme.current.bannerOverlay }
            GradientStop { position: 1; color: Providers.theme.current.bannerOverlay }
        }
    }
    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 4

        Label {
            objectName: "bannerTitle"
            text: banner.title
            color: Providers.theme.current.bannerText
            font.pixelSize: 24
            font.weight: Font.Bold
        }
        Label {
            text: banner.subtitle
            color: Providers.theme.current.bannerAccentText
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
}
