import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A field of the developer section: a small bold label above a filled, rounded text field, and the
// field's message after "Save".
ColumnLayout {
    id: column

    property alias label: caption.text
    property alias text: field.text
    property alias inputMethodHints: field.inputMethodHints
    property alias placeholderText: field.placeholderText
    property string message

    signal edited(string text)
    signal accepted()

    spacing: 6

    Label {
        id: caption
        Layout.fillWidth: true
        font.pixelSize: 12
        font.weight: Font.Bold
    }
    FormTextField {
        id: field
        objectName: column.objectName + "Field"
        label: caption.text
        Layout.fillWidth: true
        onTextEdited: column.edited(text)
        onAccepted: column.accepted()
    }
    FieldMessage {
        objectName: column.objectName + "Message"
        Layout.topMargin: 0
        text: column.message
    }
}
