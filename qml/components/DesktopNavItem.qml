import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Mivora

// One section item of the main frame's top bar; `icon.name` holds its glyph.
ItemDelegate {
    id: item

    property bool selected: false
    readonly property color tint: selected ? Providers.theme.current.primaryText : Providers.theme.current.onSurface

    objectName: "navItem_" + text
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8

    background: Ripple {
        clip: true
        pressed: item.pressed
        anchor: item
        active: item.down || item.visualFocus || item.hovered
        color: item.Material.rippleColor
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
