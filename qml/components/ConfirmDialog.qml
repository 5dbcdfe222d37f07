import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The one confirmation of the application, opened through the dialog host: "Annuler" answers no,
// the confirming button yes (red when it destroys or ends something); closing it any other way is no.
ColumnLayout {
    id: confirm

    property string title
    property string text
    property string confirmLabel
    property bool destructive

    signal done(var result)

    objectName: "confirmDialog"
    implicitWidth: 352
    spacing: 16

    Label {
        objectName: "confirmTitle"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: confirm.title
        font.pixelSize: 18
        font.weight: Font.Bold
    }
    Label {
        objectName: "confirmText"
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: confirm.text
    }
    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8

        TextButton {
            objectName: "confirmCancel"
            text: "Annuler"
            focus: true
            onClicked: confirm.done(false)
        }
        TextButton {
            objectName: "confirmAccept"
            text: confirm.confirmLabel
            foreground: confirm.destructive ? Providers.theme.current.errorText
                                            : Providers.theme.current.primaryText
            onClicked: confirm.done(true)
        }
    }
}
