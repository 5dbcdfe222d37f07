pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One journal entry on the journal screen: the kind's glyph on its tint, the kind's label and the
// time, the description, and one line per field the entry changed; an import that still stands
// offers "Annuler l'import".
Item {
    id: card

    required property journalEntry entry
    required property var changeLines
    // An import is being undone: the other offers wait.
    property bool undoBusy: false
    readonly property themeData theme: Providers.theme.current
    readonly property color kindColor: JournalStyle.screenColor(entry.kind)

    signal undoImportRequested()

    implicitHeight: box.implicitHeight + 12

    SoftShadow {
        anchors.fill: box
        radius: 12
        offsetY: 2
        blur: 6
    }
    Rectangle {
        id: box

        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: content.implicitHeight + 32
        radius: 12
        color: card.theme.surface
        border.width: 1
        border.color: card.theme.cardBorder

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 16
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: card.theme.tint(card.kindColor)

                MaterialIcon {
                    objectName: "journalIcon"
                    anchors.centerIn: parent
                    text: JournalStyle.screenGlyph(card.entry.kind)
                    size: 24
                    color: card.theme.readable(card.kindColor)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        objectName: "journalLabel"
                        Layout.fillWidth: true
                        text: card.entry.label
                        color: card.theme.readable(card.kindColor)
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                    Label {
                        objectName: "journalTime"
                        text: card.entry.shownTime
                        color: card.theme.neutralText
                        font.pixelSize: 12
                    }
                }
                Label {
                    objectName: "journalDescription"
                    Layout.fillWidth: true
                    text: card.entry.description
                    color: card.theme.strongText
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: card.changeLines

                    Label {
                        required property string modelData
                        required property int index

                        objectName: card.objectName + "_change_" + index
                        Layout.fillWidth: true
                        text: modelData
                        color: card.theme.bodyText
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                TextButton {
                    objectName: "undoImportButton"
                    Layout.alignment: Qt.AlignRight
                    visible: card.entry.importUndoable
                    enabled: !card.undoBusy
                    text: "Annuler l'import"
                    glyph: AppIcons.undo
                    foreground: card.theme.errorText
                    onClicked: card.undoImportRequested()
                }
            }
        }
    }
}
