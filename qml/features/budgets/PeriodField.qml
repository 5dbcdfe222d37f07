pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// The budget's period as a dropdown with the look of the form's text fields. A period that is none of
// the choices shows nothing (currentIndex -1).
T.ComboBox {
    id: box

    readonly property themeData theme: Providers.theme.current

    implicitWidth: 200
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 48
    font.pixelSize: 16
    Accessible.name: "Période"

    delegate: T.ItemDelegate {
        id: entry

        required property string modelData
        required property int index

        objectName: "period_" + modelData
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
        text: box.currentIndex >= 0 ? box.displayText : ""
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
    }
    popup: T.Popup {
        objectName: "periodMenu"
        y: box.height + 4
        width: box.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        topPadding: 8
        bottomPadding: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.delegateModel
            currentIndex: box.highlightedIndex
        }
        background: Rectangle {
            radius: 12
            color: box.theme.surface
            border.width: 1
            border.color: box.theme.cardBorder
        }
    }
}
