import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The fields of the transaction dialog, top to bottom: date, kind, label (typed, or chosen among the
// budgets), amount, observation. Each shows its message after a save that failed on it.
ColumnLayout {
    id: fields

    required property TransactionForm form
    readonly property themeData theme: Providers.theme.current

    // Focuses the first field whose message shows and scrolls it, message included, into view.
    function showFirstError(inView) {
        const fieldsInOrder = [[timeField, timeMessage], [labelField, labelMessage], [budgetField, budgetMessage],
                               [imprevuField, imprevuMessage], [amountField, amountMessage],
                               [noteField, noteMessage]]
        for (const [field, message] of fieldsInOrder) {
            if (message.visible) {
                field.forceActiveFocus()
                inView.reveal(field, message)
                return
            }
        }
    }

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        FieldLabel { text: "Date" }
        FieldLabel {
            Layout.fillWidth: false
            Layout.preferredWidth: timeField.width
            text: "Heure"
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        AbstractButton {
            id: dateField
            objectName: "dateField"
            Layout.fillWidth: true
            // The first field has the focus when the dialog opens.
            focus: true
            implicitHeight: 56
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Date"
            Accessible.description: fields.form.dateText
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: fields.form.pickDate()

            background: Rectangle {
                radius: 12
                color: fields.theme.fieldFill
                border.width: 1
                border.color: fields.theme.fieldBorder

                FocusRing {
                    visible: dateField.visualFocus
                    edgeRadius: parent.radius
                }
            }
            contentItem: RowLayout {
                spacing: 12

                MaterialIcon {
                    Layout.leftMargin: 16
                    text: AppIcons.calendar
                    size: 20
                    color: fields.theme.neutralText
                }
                Label {
                    objectName: "dateText"
                    Layout.fillWidth: true
                    text: fields.form.dateText
                    font.pixelSize: 16
                    color: fields.theme.onBackground
                }
            }
        }
        FormTextField {
            id: timeField
            objectName: "timeField"
            Layout.preferredWidth: 110
            label: "Heure"
            placeholderText: "HH:mm"
            text: fields.form.timeText
            inputMethodHints: Qt.ImhTime
            onTextEdited: fields.form.timeText = text
            onAccepted: fields.form.submit()
        }
    }
    FieldMessage {
        id: timeMessage
        objectName: "timeMessage"
        text: fields.form.timeMessage
    }

    FieldLabel { text: "Type de transaction" }
    Dropdown {
        objectName: "typeField"
        Layout.fillWidth: true
        label: "Type de transaction"
        model: fields.form.typeChoices
        currentIndex: fields.form.income ? 1 : 0
        onActivated: index => fields.form.income = index === 1
    }

    FieldLabel {
        text: "Désignation **"
        visible: fields.form.showsFreeLabel || fields.form.showsBudgetChoice
    }
    RowLayout {
        Layout.fillWidth: true
        visible: fields.form.showsFreeLabel
        spacing: 8

        FormTextField {
            id: labelField
            objectName: "labelField"
            Layout.fillWidth: true
            label: "Désignation"
            text: fields.form.category
            onTextEdited: fields.form.category = text
            onAccepted: fields.form.submit()
        }
        IconButton {
            objectName: "chooseBudgetButton"
            visible: !fields.form.income
            text: "Choisir un budget"
            glyph: AppIcons.list
            glyphColor: fields.theme.neutralText
            onClicked: fields.form.chooseFromBudgets()
        }
    }
    FieldMessage {
        id: labelMessage
        objectName: "labelMessage"
        visible: fields.form.showsFreeLabel && text.length > 0
        text: fields.form.categoryMessage
    }

    BusyIndicator {
        objectName: "budgetsLoading"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        visible: fields.form.budgetsLoading
        running: visible
        Accessible.name: "Chargement…"
    }
    Label {
        objectName: "budgetsError"
        Layout.fillWidth: true
        Layout.topMargin: 16
        visible: text.length > 0
        text: fields.form.budgetsError
        color: fields.theme.errorText
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        visible: fields.form.showsBudgetChoice
        spacing: 8

        Dropdown {
            id: budgetField
            objectName: "budgetField"
            Layout.fillWidth: true
            label: "Désignation"
            placeholder: "Choisir un budget"
            model: fields.form.budgetChoices
            accentIndex: fields.form.budgetChoices.length - 1
            currentIndex: fields.form.budgetChoice
            onActivated: index => fields.form.chooseBudget(index)
        }
        IconButton {
            objectName: "manualEntryButton"
            text: "Saisie manuelle"
            glyph: AppIcons.edit
            glyphColor: fields.theme.neutralText
            onClicked: fields.form.enterManually()
        }
    }
    FieldMessage {
        id: budgetMessage
        objectName: "budgetMessage"
        visible: !fields.form.showsFreeLabel && text.length > 0
        text: fields.form.budgetMessage
    }

    FieldLabel {
        text: "Désignation de l'imprévu **"
        visible: fields.form.showsImprevuLabel
    }
    FormTextField {
        id: imprevuField
        objectName: "imprevuField"
        Layout.fillWidth: true
        visible: fields.form.showsImprevuLabel
        label: "Désignation de l'imprévu"
        text: fields.form.category
        onTextEdited: fields.form.category = text
        onAccepted: fields.form.submit()
    }
    FieldMessage {
        id: imprevuMessage
        objectName: "imprevuMessage"
        visible: fields.form.showsImprevuLabel && text.length > 0
        text: fields.form.categoryMessage
    }
    HelperText {
        visible: fields.form.showsImprevuLabel && fields.form.categoryMessage.length === 0
        text: "Décrivez précisément la nature de cet imprévu"
    }

    FieldLabel { text: fields.form.amountLabel }
    FormTextField {
        id: amountField
        objectName: "amountField"
        Layout.fillWidth: true
        label: fields.form.amountLabel
        text: fields.form.amount
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onTextEdited: fields.form.amount = text
        onAccepted: fields.form.submit()
    }
    FieldMessage {
        id: amountMessage
        objectName: "amountMessage"
        text: fields.form.amountMessage
    }

    FieldLabel { text: "Observation" }
    FormTextArea {
        id: noteField
        objectName: "noteField"
        Layout.fillWidth: true
        label: "Observation"
        text: fields.form.note
        onTextEdited: fields.form.note = text
    }
    FieldMessage {
        id: noteMessage
        objectName: "noteMessage"
        text: fields.form.noteMessage
    }
    HelperText {
        objectName: "noteHelper"
        visible: fields.form.noteMessage.length === 0
        text: fields.form.noteHelper
    }

    component HelperText: Label {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.topMargin: 6
        font.pixelSize: 12
        color: fields.theme.neutralText
        wrapMode: Text.Wrap
    }
}
