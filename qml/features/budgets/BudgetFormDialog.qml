import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// The budget dialog: a new budget, or `budget` to change or delete. The total is unit price ×
// quantity and cannot be typed. Ends with true after a save, with no result otherwise.
ColumnLayout {
    id: dialog

    // The Budget to edit; undefined for a new budget.
    property var budget
    readonly property themeData theme: Providers.theme.current
    // Read by the dialog host: a click outside asks before dropping what was typed.
    readonly property bool modified: form.modified

    signal done(var result)

    objectName: "budgetFormDialog"
    spacing: 0

    BudgetForm {
        id: form
        repository: Providers.budgetsRepository
        queries: Providers.queries
        dialogs: Providers.dialogs
        budget: dialog.budget
        onSucceeded: dialog.done(true)
        onRemoved: dialog.done(undefined)
        onRejected: {
            const fieldsInOrder = [[nameField, nameMessage], [unitPriceField, unitPriceMessage],
                                   [quantityField, quantityMessage], [limitField, limitMessage]]
            for (const [field, message] of fieldsInOrder) {
                if (message.visible) {
                    field.forceActiveFocus()
                    focusInView.reveal(field, message)
                    return
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        // The dialog's width: 500 with its padding.
        Layout.minimumWidth: 452
        Layout.bottomMargin: 12

        Label {
            objectName: "budgetDialogTitle"
            Layout.fillWidth: true
            text: form.editing ? "Modifier budget" : "Nouveau budget"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        IconButton {
            objectName: "budgetDialogClose"
            text: "Fermer"
            glyph: AppIcons.close
            glyphColor: dialog.theme.neutralText
            onClicked: dialog.done(undefined)
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: dialog.theme.divider
    }

    ScrollArea {
        id: scroll
        Layout.fillWidth: true
        // The dialog stays within the window: header, divider, buttons and margins take the rest.
        Layout.preferredHeight: Math.min(fields.implicitHeight, Math.max(200, dialog.Window.height - 250))
        contentWidth: availableWidth

        FocusInView {
            id: focusInView
            flickable: scroll.contentItem
        }

        ColumnLayout {
            id: fields
            width: scroll.availableWidth
            spacing: 0

            FieldLabel { text: "Désignation **" }
            FormTextField {
                id: nameField
                objectName: "budgetNameField"
                Layout.fillWidth: true
                label: "Désignation"
                focus: true
                text: form.name
                onTextEdited: form.name = text
                onAccepted: form.submit()
            }
            FieldMessage {
                id: nameMessage
                objectName: "budgetNameMessage"
                text: form.nameMessage
            }
            Label {
                objectName: "renameNotice"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.topMargin: 6
                visible: text.length > 0
                text: form.renameNotice
                color: dialog.theme.neutralText
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    FieldLabel { text: "Unité (ex: kg, litre)" }
                    FormTextField {
                        objectName: "budgetUnitField"
                        Layout.fillWidth: true
                        implicitWidth: 100
                        label: "Unité"
                        text: form.unit
                        onTextEdited: form.unit = text
                        onAccepted: form.submit()
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    FieldLabel { text: "Période" }
                    PeriodField {
                        objectName: "budgetPeriodField"
                        Layout.fillWidth: true
                        implicitWidth: 100
                        model: form.periodChoices
                        currentIndex: form.periodIndex
                        onActivated: index => form.period = form.periodChoices[index]
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    FieldLabel { text: "Prix Unitaire" }
                    FormTextField {
                        id: unitPriceField
                        objectName: "budgetUnitPriceField"
                        Layout.fillWidth: true
                        implicitWidth: 100
                        label: "Prix Unitaire"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: form.unitPrice
                        onTextEdited: form.unitPrice = text
                        onAccepted: form.submit()
                    }
                    FieldMessage {
                        id: unitPriceMessage
                        objectName: "budgetUnitPriceMessage"
                        text: form.unitPriceMessage
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 0

                    FieldLabel { text: "Effectif" }
                    FormTextField {
                        id: quantityField
                        objectName: "budgetQuantityField"
                        Layout.fillWidth: true
                        implicitWidth: 100
                        label: "Effectif"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: form.quantity
                        onTextEdited: form.quantity = text
                        onAccepted: form.submit()
                    }
                    FieldMessage {
                        id: quantityMessage
                        objectName: "budgetQuantityMessage"
                        text: form.quantityMessage
                    }
                }
            }

            FieldLabel { text: "Prix Total (Calculé) **" }
            FormTextField {
                id: limitField
                objectName: "budgetLimitField"
                Layout.fillWidth: true
                label: "Prix Total (Calculé)"
                readOnly: true
                text: form.limit
                // Shaded: computed, never typed.
                background: Rectangle {
                    radius: 12
                    color: dialog.theme.hoverFill
                    border.width: 1
                    border.color: dialog.theme.fieldBorder

                    FocusRing {
                        visible: limitField.visualFocus
                        edgeRadius: parent.radius
                    }
                }
            }
            FieldMessage {
                id: limitMessage
                objectName: "budgetLimitMessage"
                text: form.limitMessage
            }

        }
    }

    RowLayout {
        Layout.fillWidth: true
        // Wraps within the dialog's width instead of widening it.
        Layout.preferredWidth: 1
        Layout.topMargin: 16
        visible: form.error.length > 0
        spacing: 8

        Label {
            objectName: "budgetFormError"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: form.error
            color: dialog.theme.errorText
            wrapMode: Text.Wrap
        }
        // The budget changed elsewhere: its current values replace the fields.
        TextButton {
            objectName: "budgetReloadButton"
            visible: form.changedElsewhere
            outlined: true
            text: "Recharger"
            onClicked: form.reload()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 0

        TextButton {
            objectName: "budgetDeleteButton"
            visible: form.editing
            text: "Supprimer"
            foreground: dialog.theme.errorText
            leftPadding: 40
            onClicked: form.remove()

            MaterialIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: AppIcons.deleteBin
                size: 20
                color: dialog.theme.errorText
            }
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "budgetCancelButton"
            text: "ANNULER"
            onClicked: dialog.done(undefined)
        }
        RaisedButton {
            objectName: "budgetSaveButton"
            Layout.leftMargin: 12
            readonly property bool saving: form.busy && !form.removing

            implicitWidth: 160
            text: form.editing ? "MODIFIER" : "ENREGISTRER"
            // While saving, a ring takes the label's place and presses are ignored.
            contentItem.visible: !saving
            onClicked: form.submit()

            BusyIndicator {
                objectName: "budgetSaving"
                anchors.centerIn: parent
                width: 28
                height: 28
                Material.accent: dialog.theme.onPrimary
                visible: parent.saving
                running: visible
            }
        }
    }
}
