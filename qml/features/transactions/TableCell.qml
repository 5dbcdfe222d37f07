import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One cell of the transactions table: a line of text, cut with "…" when the column is too narrow;
// the whole text then shows on hover.
Label {
    Layout.alignment: Qt.AlignVCenter
    elide: Text.ElideRight
    color: Providers.theme.current.onSurface
    ToolTip.text: text
    ToolTip.visible: truncated && hover.hovered
    ToolTip.delay: 400

    HoverHandler {
        id: hover
    }
}
