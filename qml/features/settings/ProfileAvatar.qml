import QtQuick
import QtQuick.Controls
import Mivora

// The profile picture of the settings, ringed in the primary colour. Without an avatar service, or
// while the picture cannot be had, the initials are drawn on the primary colour.
Item {
    id: avatar

    property string source
    property string initials
    // The colour around the avatar, used to round the square picture's corners.
    property color surroundingColor
    readonly property color primary: Providers.theme.current.primary

    implicitWidth: 80
    implicitHeight: 80

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: avatar.primary
        visible: picture.status !== Image.Ready

        Label {
            anchors.centerIn: parent
            text: avatar.initials
            color: Providers.theme.current.onPrimary
            font.pixelSize: 30
            font.weight: Font.Bold
        }
    }
    Image {
        id: picture
        objectName: "profilePicture"
        anchors.fill: parent
        source: avatar.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
    // A ring in the surrounding colour hides the picture's corners: no shader is needed to round it.
    Rectangle {
        visible: picture.visible
        anchors.centerIn: parent
        width: avatar.width * 1.42
        height: width
        radius: width / 2
        color: "transparent"
        border.width: avatar.width * 0.21
        border.color: avatar.surroundingColor
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: avatar.primary
    }
}
