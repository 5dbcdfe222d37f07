import QtQuick
import QtQuick.Layouts
import Mivora

// The thin line between two rows of a settings card, starting after the rows' glyphs.
Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 72
    implicitHeight: 1
    color: Providers.theme.current.cardBorder
}
