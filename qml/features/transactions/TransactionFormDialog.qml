import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A new income or expense, or an edit or deletion of one, in a modal dialog. An expense's label is
// chosen among the budgets (or "Imprévu"), or typed after "Saisie manuelle".
ColumnLayout {
    id: dialog

    // The transaction to edit; undefined for a new transaction.
    property var transaction
    // "income" or "expense", for a new transaction.
    property string initialType: "expense"
    readonly property themeData theme: Providers.theme.current
    // Read by the dialog host: a click outside asks before dropping what was typed.
    readonly property bool modified: form.modified

    signal done(var result)

    objectName: "transactionFormDialog"
    spacing: 0

    TransactionForm {
        id: form
        repository: Providers.transactions
        queries: Providers.queries
        dialogs: Providers.dialogs
        profile: Providers.profile
        transaction: dialog.transaction
        initialType: dialog.initialType
        onSucceeded: dialog.done(true)
        onRemoved: dialog.done(undefined)
        onRejected: fields.showFirstError(focusInView)
    }

    RowLayout {
        Layout.fillWidth: true
        // The dialog's width: 500 with its padding, whatever the messages shown below.
        Layout.preferredWidth: 452
        Layout.bottomMargin: 12

        Label {
            objectName: "formTitle"
            Layout.fillWidth: true
            text: form.title
            font.pixelSize: 20
            font.weight: Font.Bold
            color: dialog.theme.strongText
        }
        IconButton {
            objectName: "closeButton"
            text: "Fermer"
            glyph: AppIcons.close
            onClicked: dialog.done(undefined)
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: dialog.theme.divider
    }

    ScrollArea {
        id: scroll
        // Room for the focus rings drawn outside the fields; on the right, for the scroll bar too.
        readonly property real ringRoom: 4
        readonly property bool scrolls: fields.implicitHeight > availableHeight

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        // Every field shown at once while the window has the height: the header, the buttons and the
        // window's margins take the rest.
        Layout.preferredHeight: Math.min(fields.implicitHeight + 2 * ringRoom, Math.max(200, dialog.Window.height - 260))
        contentWidth: availableWidth
        contentHeight: fields.implicitHeight + 2 * ringRoom

        FocusInView {
            id: focusInView
            flickable: scroll.contentItem
        }

        TransactionFields {
            id: fields
            x: scroll.ringRoom
            y: scroll.ringRoom
            width: scroll.availableWidth - 2 * scroll.ringRoom - (scroll.scrolls ? 12 : 0)
            form: form
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.topMargin: 12
        visible: form.error.length > 0
        spacing: 8

        Label {
            objectName: "formError"
            Layout.fillWidth: true
            visible: form.error.length > 0
            text: form.error
            color: dialog.theme.errorText
            wrapMode: Text.Wrap
        }
        // The transaction changed elsewhere: its current values replace the fields.
        TextButton {
            objectName: "reloadButton"
            visible: form.changedElsewhere
            outlined: true
            text: "Recharger"
            onClicked: form.reload()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 8

        TextButton {
            objectName: "deleteButton"
            visible: form.editing
            text: "Supprimer"
            glyph: AppIcons.deleteBin
            foreground: dialog.theme.errorText
            onClicked: form.remove()
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "cancelButton"
            text: "ANNULER"
            onClicked: dialog.done(undefined)
        }
        PrimaryButton {
            objectName: "saveButton"
            implicitWidth: 140
            implicitHeight: 48
            text: form.saveLabel
            busy: form.busy && !form.removing
            onActivated: form.submit()
        }
    }
}
