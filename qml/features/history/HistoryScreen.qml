pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mivora

// "/history": the journal, newest first as the backend sends it, with what each entry changed; older
// pages load as the list reaches its end.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "historyScreen"

    HistoryFeed {
        id: feed
        queries: Providers.queries
        profile: Providers.profile
        prefs: Providers.prefs
    }
    JournalImportUndo {
        id: importUndo
        dialogs: Providers.dialogs
        imports: Providers.imports
        queries: Providers.queries
        onFinished: message => notice.show(message)
    }
    Notice {
        id: notice
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Retour"
            glyph: AppIcons.back
            onClicked: Providers.router.pop()
        }
        Label {
            objectName: "pageTitle"
            anchors.centerIn: parent
            text: "Historique des mouvements"
            color: screen.theme.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.topMargin: bar.height + 16
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16

        BusyIndicator {
            anchors.centerIn: parent
            visible: feed.loading
            running: visible
            Material.accent: screen.theme.primary
        }
        Label {
            objectName: "historyError"
            anchors.centerIn: parent
            width: parent.width
            visible: feed.error.length > 0
            text: feed.error
            color: screen.theme.errorText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "emptyHistory"
            anchors.centerIn: parent
            visible: feed.empty
            text: "Aucun historique disponible"
            color: screen.theme.neutralText
        }
        ListView {
            id: list
            objectName: "journalList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: loadingRow.visible ? loadingRow.top : parent.bottom
            visible: feed.error.length === 0
            clip: true
            model: feed.entries
            ScrollBar.vertical: ScrollBar {}

            delegate: JournalCard {
                required property journalEntry record
                required property int index

                objectName: "journalEntry_" + index
                width: Math.min(list.width, 840)
                x: (list.width - width) / 2
                entry: record
                changeLines: feed.changeLines(record)
                undoBusy: importUndo.busy
                onUndoImportRequested: importUndo.undo(record)
            }
        }
        // The row at the end of the list while the next page is read, or why it could not be.
        Item {
            id: loadingRow
            objectName: "journalLoadingRow"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 56
            visible: list.visible && (feed.readingMore || feed.moreError.length > 0)

            BusyIndicator {
                objectName: "journalLoadingMore"
                anchors.centerIn: parent
                width: 36
                height: 36
                visible: feed.readingMore
                running: visible
                Material.accent: screen.theme.primary
            }
            Label {
                objectName: "journalMoreError"
                anchors.centerIn: parent
                width: Math.min(parent.width, 840)
                visible: !feed.readingMore && feed.moreError.length > 0
                text: feed.moreError
                color: screen.theme.errorText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
}
