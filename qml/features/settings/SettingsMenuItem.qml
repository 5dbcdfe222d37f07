import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A row of a settings card: a tinted square glyph, a title, an optional grey subtitle, and a chevron
// unless the row brings its own control. A row that only informs (`actionable: false`) has no
// chevron, takes no focus and does not react to the pointer.
ItemDelegate {
    id: row

    property string glyph
    property string subtitle
    // The colour of the glyph and the title; the primary colour when none is given.
    property color accent: Providers.theme.current.primary
    property bool hasAccent: false
    property alias trailing: trailingSlot.data
    property bool actionable: true
    readonly property themeData theme: Providers.theme.current

    Layout.fillWidth: true
    focusPolicy: actionable ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: actionable
    Accessible.role: actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    // Drawn over the card; Material's ripple is not used (the software renderer misplaces its wave).
    background: Rectangle {
        color: row.actionable && row.down ? row.theme.pressedFill : row.hovered ? row.theme.hoverFill : "transparent"

        FocusRing {
            anchors.margins: 4
            visible: row.visualFocus
            edgeRadius: 12
        }
    }

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 10
            color: row.theme.tint(row.accent)

            MaterialIcon {
                anchors.centerIn: parent
                text: row.glyph
                size: 22
                color: row.theme.readable(row.accent)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: row.objectName + "Title"
                Layout.fillWidth: true
                text: row.text
                color: row.hasAccent ? row.theme.readable(row.accent) : row.theme.onSurface
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Label {
                objectName: row.objectName + "Subtitle"
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                color: row.theme.neutralText
                font.pixelSize: 13
            }
        }
        Item {
            id: trailingSlot
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
            visible: children.length > 0
        }
        MaterialIcon {
            objectName: row.objectName + "Chevron"
            visible: row.actionable && trailingSlot.children.length === 0
            text: AppIcons.chevronRight
            size: 22
            color: row.theme.neutralText
        }
    }
}
