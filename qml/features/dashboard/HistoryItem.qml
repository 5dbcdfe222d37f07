import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One journal entry as the dashboard lists it: the kind's glyph on its tint, the text, and the time. A
// stop of the Tab key, so that a text cut short can be read whole from the keyboard too.
Rectangle {
    id: item

    required property journalEntry entry
    required property bool isDark
    // The time shown: the entry's own, or now when it has none.
    required property string timeText
    readonly property themeData theme: Providers.theme.current
    readonly property color kindColor: JournalStyle.rowColor(entry.rowKind)

    implicitHeight: row.implicitHeight + 24
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.rowText + ", " + timeText
    radius: 12
    color: theme.surface
    border.width: 1
    border.color: theme.cardBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: item.theme.tint(item.kindColor)

            MaterialIcon {
                objectName: "historyItemIcon"
                anchors.centerIn: parent
                text: JournalStyle.rowGlyph(item.entry.rowKind)
                size: 20
                color: item.theme.readable(item.kindColor)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                id: rowText
                objectName: "historyItemText"
                Layout.fillWidth: true
                text: item.entry.rowText
                color: item.theme.strongText
                font.pixelSize: 14
                font.weight: Font.Bold
                elide: Text.ElideRight

                HoverHandler {
                    id: textHover
                }
                // The whole text when it is cut: a tip of its own, so that the focus can show it.
                ToolTip {
                    text: rowText.text
                    visible: rowText.truncated && (textHover.hovered || item.activeFocus)
                    delay: 400
                }
            }
            Label {
                objectName: "historyItemTime"
                text: item.timeText
                color: item.theme.neutralText
                font.pixelSize: 12
            }
        }
    }

    FocusRing {
        visible: item.activeFocus
        edgeRadius: item.radius
    }
}
