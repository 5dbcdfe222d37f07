import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// Initials, greeting and name, and the bell with the count of journal entries added since the last
// visit.
RowLayout {
    id: header

    required property DashboardHeaderModel model
    readonly property themeData theme: Providers.theme.current

    spacing: 12

    Rectangle {
        Layout.preferredWidth: 48
        Layout.preferredHeight: 48
        radius: 24
        color: header.theme.tint(header.theme.primary)

        Label {
            objectName: "initials"
            anchors.centerIn: parent
            text: header.model.initials
            color: header.theme.primaryText
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Label {
            objectName: "greeting"
            text: header.model.greeting
            color: header.theme.neutralText
            font.pixelSize: 14
        }
        Label {
            objectName: "userName"
            Layout.fillWidth: true
            text: header.model.displayName
            color: header.theme.strongText
            font.pixelSize: 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
    }
    IconButton {
        id: bell
        objectName: "bellButton"
        text: header.model.badgeText.length > 0
              ? "Notifications, " + header.model.badgeText + " nouvelles"
              : "Notifications"
        glyph: AppIcons.notifications
        glyphColor: header.theme.strongText
        fill: header.theme.surface
        onClicked: header.model.openHistory()

        Rectangle {
            objectName: "badge"
            visible: header.model.badgeText.length > 0
            anchors.right: parent.right
            anchors.top: parent.top
            width: Math.max(18, badgeLabel.implicitWidth + 8)
            height: 18
            radius: 9
            color: header.theme.error

            Label {
                id: badgeLabel
                objectName: "badgeText"
                anchors.centerIn: parent
                text: header.model.badgeText
                color: header.theme.onError
                font.pixelSize: 10
                font.weight: Font.Bold
            }
        }
    }
}
