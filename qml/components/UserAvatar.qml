import QtQuick
import QtQuick.Controls
import Mivora

// The signed-in user's picture in a circle; a tap opens the settings. Without an avatar service, or
// while the picture cannot be had, the initials are drawn on the primary colour.
AbstractButton {
    id: avatar

    property real size: 32
    // Undefined while no profile is loaded.
    readonly property var firstName: Providers.profile.firstName
    // The colour around the avatar, used to round the square picture's corners.
    property color surroundingColor: Providers.theme.current.background
    readonly property color primary: Providers.theme.current.primary

    objectName: "userAvatar"
    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: "Profil et paramètres"
    ToolTip.text: Accessible.name
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: visualFocus ? 0 : 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: Providers.router.push("/settings")

    background: Item {
        FocusRing {
            visible: avatar.visualFocus
            edgeRadius: avatar.size / 2
        }
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: avatar.primary
            visible: picture.status !== Image.Ready

            Label {
                objectName: "avatarInitials"
                anchors.centerIn: parent
                text: Providers.profile.initials
                color: Providers.theme.current.onPrimary
                font.pixelSize: avatar.size * 0.4
                font.weight: Font.Bold
            }
        }
        Image {
            id: picture
            objectName: "avatarPicture"
            anchors.fill: parent
            source: RemoteImages.avatarUrl(avatar.firstName, avatar.primary)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            visible: status === Image.Ready
        }
        // A ring in the surrounding colour hides the picture's corners: no shader is needed to round it.
        Rectangle {
            visible: picture.visible
            anchors.centerIn: parent
            width: avatar.size * 1.5
            height: width
            radius: width / 2
            color: "transparent"
            border.width: avatar.size / 4
            border.color: avatar.surroundingColor
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: Providers.theme.current.avatarRing
        }
    }
}
