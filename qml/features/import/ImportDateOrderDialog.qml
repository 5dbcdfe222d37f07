import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The dates of a QIF file read both day first and month first: the user says which. Ends with "day"
// or "month".
ColumnLayout {
    id: dialog

    readonly property themeData theme: Providers.theme.current

    signal done(var result)

    objectName: "importDateOrderDialog"
    implicitWidth: 420
    spacing: 16

    Label {
        Layout.fillWidth: true
        text: "Ordre des dates"
        wrapMode: Text.Wrap
        font.pixelSize: 18
        font.weight: Font.Bold
        color: dialog.theme.strongText
    }
    Label {
        Layout.fillWidth: true
        text: "Les dates de ce fichier se lisent dans les deux sens (03/04 peut être le 3 avril ou le 4 mars). "
              + "Comment votre banque les écrit-elle ?"
        wrapMode: Text.Wrap
        color: dialog.theme.bodyText
    }
    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8

        TextButton {
            objectName: "dateOrderCancel"
            text: "Annuler"
            onClicked: dialog.done(undefined)
        }
        TextButton {
            objectName: "dateOrderMonthFirst"
            text: "Mois/jour (12/31)"
            foreground: dialog.theme.primaryText
            onClicked: dialog.done("month")
        }
        TextButton {
            objectName: "dateOrderDayFirst"
            text: "Jour/mois (31/12)"
            focus: true
            foreground: dialog.theme.primaryText
            onClicked: dialog.done("day")
        }
    }
}
