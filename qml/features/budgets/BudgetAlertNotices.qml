pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The budget alerts at the foot of the window, one notice per budget that crossed a threshold, the
// newest lowest; more notices grow the stack upwards, clear of the pages' headings and quick actions.
// Each stays until dismissed or for 8 seconds, and is announced to screen readers as an alert.
Column {
    id: notices

    required property BudgetAlerts alerts
    readonly property themeData theme: Providers.theme.current

    objectName: "budgetAlertNotices"
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    anchors.horizontalCenter: parent.horizontalCenter
    width: Math.min(parent.width - 48, 560)
    spacing: 8

    Repeater {
        model: notices.alerts.notices

        delegate: Rectangle {
            id: notice

            required property int noticeId
            required property string message

            objectName: "budgetAlert"
            width: notices.width
            implicitHeight: row.implicitHeight + 16
            radius: 12
            color: notices.theme.noticeFill
            border.width: 1
            border.color: notices.theme.warning
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message

            Timer {
                interval: 8000
                running: true
                onTriggered: notices.alerts.notices.dismiss(notice.noticeId)
            }
            RowLayout {
                id: row
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                spacing: 12

                MaterialIcon {
                    text: AppIcons.warning
                    size: 22
                    color: notices.theme.warning
                }
                Label {
                    objectName: "budgetAlertText"
                    Layout.fillWidth: true
                    text: notice.message
                    color: notices.theme.onNotice
                    wrapMode: Text.Wrap
                }
                IconButton {
                    objectName: "budgetAlertClose"
                    text: "Fermer l'alerte"
                    glyph: AppIcons.close
                    glyphSize: 20
                    glyphColor: notices.theme.onNotice
                    onClicked: notices.alerts.notices.dismiss(notice.noticeId)
                }
            }
        }
    }
}
