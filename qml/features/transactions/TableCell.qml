import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One cell of the transactions table: a line of text, cut with "…" when the column is too narrow;
// the whole text then shows on hover, or while `focused` (the row's control has the keyboard focus).
Label {
    id: cell

    property bool focused: false

    Layout.alignment: Qt.AlignVCenter
    elide: Text.ElideRight
    color: Providers.theme.current.onSurface

    HoverHandler {
        id: hover
    }
    // Its own tip, not the window's shared one: the focused button beside it shows its name meanwhile.
    ToolTip {
        text: cell.text
        visible: cell.truncated && (hover.hovered || cell.focused)
        delay: 400
    }
}
