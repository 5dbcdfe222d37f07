import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// One figure of the balance card: a small round glyph, its label and the formatted amount below.
RowLayout {
    id: figure

    property string glyph
    property string label
    property string amount
    property color textColor

    spacing: 8

    Rectangle {
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
        radius: 14
        color: Providers.theme.current.translucent(figure.textColor, 0.2)

        MaterialIcon {
            anchors.centerIn: parent
            text: figure.glyph
            size: 16
            color: figure.textColor
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        Label {
            text: figure.label
            color: figure.textColor
            font.pixelSize: 12
        }
        Label {
            objectName: figure.objectName + "Amount"
            Layout.fillWidth: true
            text: figure.amount
            color: figure.textColor
            font.pixelSize: 16
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
    }
}
