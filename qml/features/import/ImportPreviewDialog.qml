import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The rows of a statement before they are imported: each with its date, label, kind, amount and the
// budget it counts against, checked unless it is already there; the budget rules that apply; then
// "Importer N transactions", whose progress shows here until the rows are stored or the import is
// undone. Only the rows in view are built.
Item {
    id: dialog

    required property ImportFlow flow
    readonly property ImportPreviewModel preview: flow.preview
    readonly property themeData theme: Providers.theme.current
    readonly property bool sending: flow.stage === ImportFlow.Sending || flow.stage === ImportFlow.Cancelling
    // While rows are being sent, Escape asks before it cancels the import.
    readonly property bool modified: sending
    readonly property real checkWidth: 44
    readonly property real dateWidth: 96
    readonly property real kindWidth: 64
    readonly property real amountWidth: 120
    readonly property real budgetWidth: 180
    readonly property real labelWidth: Math.max(120, table.width - 2 - checkWidth - dateWidth - kindWidth
                                                - amountWidth - budgetWidth - 24)

    signal done(var result)

    function cancel() {
        if (dialog.sending)
            dialog.flow.cancel()
        else
            dialog.done(false)
    }

    objectName: "importPreviewDialog"
    implicitWidth: Math.min(1000, Window.width - 96)
    implicitHeight: Window.height - 96

    Connections {
        target: dialog.flow

        function onFinished() {
            dialog.done(true)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: "Aperçu de l'import"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: dialog.theme.strongText
                }
                Label {
                    objectName: "importSource"
                    Layout.fillWidth: true
                    text: dialog.flow.source
                    elide: Text.ElideMiddle
                    color: dialog.theme.neutralText
                }
            }
            IconButton {
                objectName: "importPreviewClose"
                enabled: !dialog.sending
                text: "Fermer"
                glyph: AppIcons.close
                glyphColor: dialog.theme.neutralText
                onClicked: dialog.done(false)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Label {
                objectName: "importSummary"
                Layout.fillWidth: true
                text: dialog.preview.checkedCount + " sur " + table.count + " sélectionnées · Total : "
                      + dialog.preview.checkedTotalText
                elide: Text.ElideRight
                font.weight: Font.Medium
                color: dialog.theme.onBackground
            }
            Label {
                objectName: "importDuplicates"
                visible: dialog.preview.duplicateCount > 0
                text: dialog.preview.duplicateCount === 1 ? "1 déjà importée"
                                                          : dialog.preview.duplicateCount + " déjà importées"
                color: dialog.theme.warningText
            }
        }

        ColumnLayout {
            objectName: "importRules"
            Layout.fillWidth: true
            visible: dialog.preview.ruleTexts.length > 0
            spacing: 0

            Label {
                text: "Règles d'affectation"
                font.weight: Font.Bold
                color: dialog.theme.strongText
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: dialog.preview.ruleTexts

                    Rectangle {
                        id: rule

                        required property string modelData
                        required property int index

                        objectName: "importRule_" + index
                        width: ruleRow.implicitWidth + 16
                        height: 36
                        radius: 18
                        color: dialog.theme.fieldFill
                        border.width: 1
                        border.color: dialog.theme.fieldBorder

                        RowLayout {
                            id: ruleRow
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            spacing: 0

                            Label {
                                text: rule.modelData
                                font.pixelSize: 13
                                color: dialog.theme.onBackground
                            }
                            IconButton {
                                objectName: "removeRule_" + rule.index
                                implicitWidth: 32
                                implicitHeight: 32
                                enabled: !dialog.sending
                                text: "Oublier la règle " + rule.modelData
                                glyph: AppIcons.close
                                glyphSize: 16
                                glyphColor: dialog.theme.neutralText
                                onClicked: dialog.preview.removeRule(rule.index)
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            radius: 12
            color: dialog.theme.cardFill
            border.width: 1
            border.color: dialog.theme.cardBorder
            clip: true

            ListView {
                id: table
                objectName: "importRows"
                anchors.fill: parent
                anchors.margins: 1
                boundsBehavior: Flickable.StopAtBounds
                headerPositioning: ListView.OverlayHeader
                enabled: !dialog.sending
                model: dialog.preview
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}

                FocusInView {
                    flickable: table
                }

                header: Rectangle {
                    z: 2
                    width: table.width
                    height: 40
                    color: dialog.theme.tableHeadingFill

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 0

                        Repeater {
                            model: [["", dialog.checkWidth], ["Date", dialog.dateWidth], ["Libellé", dialog.labelWidth],
                                ["Type", dialog.kindWidth], ["Montant", dialog.amountWidth],
                                ["Budget", dialog.budgetWidth]]

                            Label {
                                required property var modelData
                                Layout.preferredWidth: modelData[1]
                                text: modelData[0]
                                font.weight: Font.Bold
                                color: dialog.theme.strongText
                            }
                        }
                    }
                }

                delegate: Item {
                    id: row

                    required property int index
                    required property string dateText
                    required property string label
                    required property string amountText
                    required property bool income
                    required property string kindText
                    required property int budgetIndex
                    required property bool checked
                    required property bool duplicate

                    objectName: "importRow_" + index
                    width: table.width
                    height: 48

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 0

                        Item {
                            Layout.preferredWidth: dialog.checkWidth
                            Layout.fillHeight: true

                            CheckMark {
                                objectName: "importCheck"
                                anchors.verticalCenter: parent.verticalCenter
                                label: "Importer " + row.dateText + ", " + row.label + ", " + row.amountText
                                checked: row.checked
                                onToggled: dialog.preview.setChecked(row.index, checked)
                            }
                        }
                        Label {
                            Layout.preferredWidth: dialog.dateWidth
                            text: row.dateText
                            color: dialog.theme.onSurface
                        }
                        RowLayout {
                            Layout.preferredWidth: dialog.labelWidth
                            Layout.maximumWidth: dialog.labelWidth
                            spacing: 6

                            Label {
                                Layout.fillWidth: true
                                text: row.label
                                elide: Text.ElideRight
                                color: dialog.theme.onSurface
                            }
                            Label {
                                objectName: "duplicateMark"
                                visible: row.duplicate
                                Layout.rightMargin: 8
                                text: "déjà importée"
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: dialog.theme.warningText
                            }
                        }
                        Label {
                            Layout.preferredWidth: dialog.kindWidth
                            text: row.kindText
                            color: dialog.theme.bodyText
                        }
                        Label {
                            objectName: "importAmount"
                            Layout.preferredWidth: dialog.amountWidth
                            text: row.amountText
                            elide: Text.ElideLeft
                            font.weight: Font.Bold
                            color: row.income ? dialog.theme.incomeText : dialog.theme.expenseText
                        }
                        Item {
                            Layout.preferredWidth: dialog.budgetWidth
                            Layout.fillHeight: true

                            Dropdown {
                                objectName: "importBudget"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                implicitHeight: 40
                                font.pixelSize: 14
                                visible: !row.income
                                label: "Budget de " + row.label
                                model: dialog.preview.budgetChoices
                                currentIndex: row.budgetIndex
                                onActivated: index => dialog.preview.chooseBudget(row.index, index)
                            }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: dialog.theme.divider
                    }
                }
            }
        }

        Label {
            objectName: "importError"
            Layout.fillWidth: true
            visible: dialog.flow.error.length > 0
            text: dialog.flow.error
            wrapMode: Text.Wrap
            color: dialog.theme.errorText
        }
        ColumnLayout {
            objectName: "importProgress"
            Layout.fillWidth: true
            visible: dialog.sending
            spacing: 4

            Label {
                text: dialog.flow.stageText
                color: dialog.theme.bodyText
            }
            ProgressBar {
                Layout.fillWidth: true
                indeterminate: dialog.flow.progress < 0
                value: Math.max(0, dialog.flow.progress)
                Accessible.name: dialog.flow.stageText
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "importCancel"
                enabled: dialog.flow.stage !== ImportFlow.Cancelling
                text: "Annuler"
                onClicked: dialog.cancel()
            }
            PrimaryButton {
                objectName: "importAccept"
                implicitWidth: 260
                implicitHeight: 48
                enabled: dialog.preview.checkedCount > 0 && !dialog.sending
                busy: dialog.sending
                text: dialog.preview.checkedCount === 1 ? "Importer 1 transaction"
                                                        : "Importer " + dialog.preview.checkedCount + " transactions"
                onActivated: dialog.flow.send()
            }
        }
    }
}
