pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// The preferred-currency dropdown, with the look of the form's text fields.
T.ComboBox {
    id: box

    readonly property themeData theme: Providers.theme.current
    readonly property color menuColor: theme.surface

    implicitWidth: 320
    implicitHeight: 56
    leftPadding: 48
    rightPadding: 48
    font.pixelSize: 16

    delegate: T.ItemDelegate {
        id: entry

        required property string modelData
        required property int index

        objectName: "currency_" + modelData
        width: ListView.view.width
        implicitHeight: 48
        leftPadding: 16
        text: modelData
        font.pixelSize: 16
        highlighted: box.highlightedIndex === index
        contentItem: Label {
            text: entry.text
            font: entry.font
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: entry.down ? box.theme.pressedFill : entry.highlighted || entry.hovered ? box.theme.hoverFill
                                                                                            : "transparent"
        }
    }

    contentItem: Label {
        text: box.displayText
        font: box.font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: MaterialIcon {
        x: box.width - width - 16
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

        MaterialIcon {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: AppIcons.money
            size: 20
            color: box.theme.neutralText
        }
    }
    popup: T.Popup {
        objectName: "currencyMenu"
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
            color: box.menuColor
            border.width: 1
            border.color: box.theme.cardBorder
        }
    }
}
