import QtQuick
import QtQuick.Controls
import Mivora

// One primary colour to choose; the current one is ringed and checked.
AbstractButton {
    id: swatch

    property color swatchColor
    property bool selected: false
    readonly property themeData theme: Providers.theme.current

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    ToolTip.text: text
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: visualFocus ? 0 : 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            visible: swatch.selected
            radius: width / 2
            color: swatch.theme.glowOf(swatch.swatchColor)
            offsetY: 0
            blur: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: swatch.swatchColor
            border.width: swatch.selected ? 3 : 0
            border.color: swatch.theme.onBackground
        }
        FocusRing {
            visible: swatch.visualFocus
            edgeRadius: swatch.width / 2
        }
    }
    contentItem: MaterialIcon {
        objectName: swatch.objectName + "Check"
        visible: swatch.selected
        text: AppIcons.check
        size: 20
        color: swatch.theme.textOn(swatch.swatchColor)
    }
}
