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
            GradientStop { position: 1; color: Qt.rgba(0x10 / 255, 0x22 / 255, 0x1A / 255, 0.8) }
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
            color: "white"
            font.pixelSize: 24
            font.weight: Font.Bold
        }
        Label {
            text: banner.subtitle
            color: Providers.theme.current.primary
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
}
