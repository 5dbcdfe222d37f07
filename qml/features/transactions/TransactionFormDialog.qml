import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// Stands in for the transaction form until it is built; shows which kind it was opened with.
ColumnLayout {
    id: form

    // "income" or "expense", from the location's "type".
    property string initialType: "expense"

    signal done(var result)

    objectName: "transactionFormDialog"
    spacing: 16

    Label {
        text: "Nouvelle transaction"
        font.pixelSize: 20
        font.weight: Font.Bold
    }
    Label {
        objectName: "initialTypeLabel"
        text: form.initialType === "income" ? "Entrée" : "Sortie"
    }
    TextButton {
        Layout.alignment: Qt.AlignRight
        text: "Fermer"
        onClicked: form.done(undefined)
    }
}
