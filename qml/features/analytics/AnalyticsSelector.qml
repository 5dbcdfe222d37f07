pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// A dropdown of the analytics screen, with the look of the form fields. Screen readers know it by
// `label`; its entries are named objectName + "_" + their index.
T.ComboBox {
    id: box

    property string label
    readonly property themeData theme: Providers.theme.current

    implicitWidth: 200
    implicitHeight: 48
    leftPadding: 16
    rightPadding: 48
    font.pixelSize: 15
    Accessible.name: label
    Accessible.description: displayText

    delegate: T.ItemDelegate {
        id: entry

        required property string modelData
        required property int index

        objectName: box.objectName + "_" + index
        width: ListView.view.width
        implicitHeight: 44
        leftPadding: 16
        rightPadding: 16
        text: modelData
        font.pixelSize: 15
        highlighted: box.highlightedIndex === index
        contentItem: Label {
            text: entry.text
            font: entry.font
            color: box.theme.onSurface
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: entry.down ? box.theme.pressedFill : entry.highlighted || entry.hovered ? box.theme.hoverFill
                                                                                            : "transparent"
        }
    }

    contentItem: Label {
        text: box.displayText
        font: box.font
        color: box.theme.onBackground
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: MaterialIcon {
        x: box.width - width - 12
        anchors.verticalCenter: parent.verticalCenter
        text: AppIcons.expandMore
        size: 24
        color: box.theme.neutralText
    }
    background: Rectangle {
        radius: 12
        color: box.theme.fieldFill
        border.width: box.activeFocus ? 2 : 1
        border.color: box.activeFocus ? box.theme.primary : box.theme.fieldBorder

        FocusRing {
            visible: box.visualFocus
            edgeRadius: parent.radius
        }
    }
    popup: T.Popup {
        objectName: box.objectName + "Menu"
        y: box.height + 4
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 360)
        topPadding: 8
        bottomPadding: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.delegateModel
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 12
            color: box.theme.surface
            border.width: 1
            border.color: box.theme.cardBorder
        }
    }
}
