import QtQuick
import QtQuick.Controls
import Mivora

// One primary colour to choose; the current one is ringed and checked.
AbstractButton {
    id: swatch

    property color swatchColor
    property bool selected: false
    readonly property bool dark: Providers.theme.current.dark

    implicitWidth: 40
    implicitHeight: 40

    background: Item {
        SoftShadow {
            anchors.fill: parent
            visible: swatch.selected
            radius: width / 2
            color: Qt.rgba(swatch.swatchColor.r, swatch.swatchColor.g, swatch.swatchColor.b, 0.4)
            offsetY: 0
            blur: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: swatch.swatchColor
            border.width: swatch.selected ? 3 : 0
            border.color: swatch.dark ? "white" : "black"
        }
    }
    contentItem: MaterialIcon {
        objectName: swatch.objectName + "Check"
        visible: swatch.selected
        text: AppIcons.check
        size: 20
        color: "white"
    }
}
