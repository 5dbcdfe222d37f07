pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "Historique des mouvements": the five most recent journal entries and the way to the whole journal.
ColumnLayout {
    id: section

    required property RecentJournal journal
    // Opens the whole journal.
    required property DashboardHeaderModel header
    readonly property themeData theme: Providers.theme.current

    spacing: 12

    RowLayout {
        Layout.fillWidth: true

        Label {
            Layout.fillWidth: true
            text: "Historique des mouvements"
            color: section.theme.strongText
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        TextButton {
            objectName: "seeAllButton"
            text: "VOIR TOUT"
            foreground: section.theme.primaryText
            onClicked: section.header.openHistory()
        }
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: section.journal.loading
        running: visible
        Material.accent: section.theme.primary
    }
    Label {
        objectName: "historyError"
        Layout.fillWidth: true
        visible: section.journal.error.length > 0
        text: section.journal.error
        color: section.theme.errorText
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "noRecentHistory"
        Layout.alignment: Qt.AlignHCenter
        visible: section.journal.empty && section.journal.error.length === 0
        text: "Aucun mouvement récent"
        color: section.theme.neutralText
    }
    Repeater {
        model: section.journal.error.length === 0 ? section.journal.entries : null

        HistoryItem {
            required property journalEntry record
            required property int index

            objectName: "recentEntry_" + index
            Layout.fillWidth: true
            entry: record
            isDark: section.theme.dark
            timeText: section.journal.rowTime(record)
        }
    }
}
