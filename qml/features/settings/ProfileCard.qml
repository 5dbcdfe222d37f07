import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The settings' profile card: the avatar, the full name and the year of sign-up.
GlassCard {
    id: card

    required property SettingsScreenModel model
    readonly property themeData theme: Providers.theme.current

    objectName: "profileCard"

    RowLayout {
        anchors.fill: parent
        spacing: 16

        ProfileAvatar {
            objectName: "profileAvatar"
            source: card.model.avatarUrl
            initials: card.model.avatarInitials
            surroundingColor: card.theme.surface
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                objectName: "profileName"
                Layout.fillWidth: true
                text: card.model.displayName
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                objectName: "memberSince"
                text: card.model.memberSince
                color: card.theme.neutralText
                font.pixelSize: 14
            }
        }
    }
}
