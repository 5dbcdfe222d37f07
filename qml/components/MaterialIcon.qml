import QtQuick
import QtQuick.Controls
import Mivora

// A glyph of the Material Icons font; `text` is one of the AppIcons names.
Label {
    property real size: 20

    font.family: AppIcons.fontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
