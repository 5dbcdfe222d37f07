import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One section item of the main frame's top bar; `icon.name` holds its glyph, `shortcut` the key
// that chooses it, shown in the tooltip. Hover and press tint the item's own box: Material's ripple
// is not used, as the software renderer drew its wave at the window's corner.
AbstractButton {
    id: item

    property bool selected: false
    property string shortcut
    // Chosen by a press: its tooltip has told what it had to until the pointer leaves.
    property bool pressedSinceHover: false
    readonly property themeData theme: Providers.theme.current
    readonly property color tint: selected ? theme.primaryText : theme.onSurface

    objectName: "navItem_" + text
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    ToolTip.text: text + " (" + shortcut + ")"
    ToolTip.visible: (hovered || visualFocus) && !pressedSinceHover
    ToolTip.delay: visualFocus ? 0 : 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onPressed: pressedSinceHover = true
    onHoveredChanged: if (!hovered) pressedSinceHover = false

    background: Rectangle {
        radius: 8
        color: item.down ? item.theme.pressedFill : item.hovered ? item.theme.hoverFill : "transparent"

        FocusRing {
            visible: item.visualFocus
            edgeRadius: parent.radius
        }
    }

    contentItem: RowLayout {
        spacing: 8

        MaterialIcon {
            text: item.icon.name
            size: 20
            color: item.tint
        }
        Label {
            text: item.text
            color: item.tint
            font.weight: item.selected ? Font.Bold : Font.Normal
        }
    }
}
