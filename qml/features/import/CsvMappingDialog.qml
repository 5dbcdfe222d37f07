pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// Which column of a CSV statement holds what, and how it writes its figures and dates, with the first
// rows as the choices read them. Ends with true once the rows read.
ColumnLayout {
    id: dialog

    required property CsvMapping mapping
    readonly property themeData theme: Providers.theme.current

    signal done(var result)

    objectName: "csvMappingDialog"
    implicitWidth: Math.min(680, Window.width - 96)
    spacing: 8

    RowLayout {
        Layout.fillWidth: true

        Label {
            Layout.fillWidth: true
            text: "Colonnes du relevé CSV"
            font.pixelSize: 20
            font.weight: Font.Bold
            color: dialog.theme.strongText
        }
        IconButton {
            objectName: "csvMappingClose"
            text: "Fermer"
            glyph: AppIcons.close
            glyphColor: dialog.theme.neutralText
            onClicked: dialog.done(undefined)
        }
    }

    ScrollArea {
        id: scroll
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(fields.implicitHeight, dialog.Window.height - 260)
        contentWidth: availableWidth

        GridLayout {
            id: fields
            width: scroll.availableWidth
            columns: 3
            columnSpacing: 12
            rowSpacing: 4

            Dropdown {
                objectName: "csvSeparator"
                Layout.fillWidth: true
                label: "Séparateur"
                model: dialog.mapping.separatorChoices
                currentIndex: dialog.mapping.separatorIndex
                onActivated: index => dialog.mapping.separatorIndex = index
            }
            Dropdown {
                objectName: "csvEncoding"
                Layout.fillWidth: true
                label: "Encodage"
                model: dialog.mapping.encodingChoices
                currentIndex: dialog.mapping.encodingIndex
                onActivated: index => dialog.mapping.encodingIndex = index
            }
            Dropdown {
                objectName: "csvDateFormat"
                Layout.fillWidth: true
                label: "Format des dates"
                placeholder: "Format des dates"
                model: dialog.mapping.dateFormatChoices
                currentIndex: dialog.mapping.dateFormatIndex
                onActivated: index => dialog.mapping.dateFormatIndex = index
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                CheckMark {
                    id: decimalComma
                    objectName: "csvDecimalComma"
                    label: "Virgule décimale"
                    checked: dialog.mapping.decimalComma
                    onToggled: dialog.mapping.decimalComma = checked
                }
                Label {
                    Layout.fillWidth: true
                    text: "Virgule décimale (12,50)"
                    elide: Text.ElideRight
                    color: dialog.theme.onBackground
                    TapHandler { onTapped: decimalComma.toggle() }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.columnSpan: 2
                spacing: 8

                Label {
                    text: "Lignes d'en-tête"
                    color: dialog.theme.onBackground
                }
                SpinBox {
                    objectName: "csvHeaderRows"
                    from: 0
                    to: 20
                    value: dialog.mapping.headerRows
                    editable: true
                    Accessible.name: "Lignes d'en-tête"
                    onValueModified: dialog.mapping.headerRows = value
                }
            }
            Repeater {
                model: [["csvDateColumn", "Date", "dateColumn"], ["csvLabelColumn", "Libellé", "labelColumn"],
                    ["csvMemoColumn", "Note", "memoColumn"], ["csvAmountColumn", "Montant", "amountColumn"],
                    ["csvDebitColumn", "Débit", "debitColumn"], ["csvCreditColumn", "Crédit", "creditColumn"]]

                Dropdown {
                    required property var modelData

                    objectName: modelData[0]
                    Layout.fillWidth: true
                    label: "Colonne " + modelData[1]
                    placeholder: modelData[1]
                    model: dialog.mapping.columnChoices
                    currentIndex: dialog.mapping[modelData[2]]
                    displayText: modelData[1] + " : " + currentText
                    onActivated: index => dialog.mapping[modelData[2]] = index
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: "Premières lignes"
        font.weight: Font.Bold
        color: dialog.theme.strongText
    }
    Repeater {
        model: dialog.mapping.sample

        Label {
            required property string modelData
            required property int index

            objectName: "csvSample_" + index
            Layout.fillWidth: true
            text: modelData
            elide: Text.ElideRight
            color: dialog.theme.bodyText
        }
    }
    Label {
        objectName: "csvProblem"
        Layout.fillWidth: true
        visible: dialog.mapping.problem.length > 0
        text: dialog.mapping.problem
        wrapMode: Text.Wrap
        color: dialog.theme.errorText
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8

        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "csvMappingCancel"
            text: "ANNULER"
            onClicked: dialog.done(undefined)
        }
        PrimaryButton {
            objectName: "csvMappingAccept"
            implicitWidth: 160
            implicitHeight: 48
            enabled: dialog.mapping.complete
            text: "CONTINUER"
            onActivated: dialog.done(true)
        }
    }
}
