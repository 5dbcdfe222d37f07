import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// What remains of all budgets, what was spent and what was planned, on the primary gradient.
GradientCard {
    id: card

    required property budgetSummary summary

    objectName: "budgetSummaryCard"

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            text: "Budget Restant"
            font.weight: Font.Bold
        }
        Label {
            objectName: "summaryRemaining"
            Layout.fillWidth: true
            text: card.summary.remainingText
            font.pixelSize: 32
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    text: "Dépensé"
                    font.pixelSize: 12
                }
                Label {
                    objectName: "summaryUsed"
                    text: card.summary.usedText
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: card.theme.onPrimary
                opacity: 0.3
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: "Total Prévu"
                    font.pixelSize: 12
                }
                Label {
                    objectName: "summaryLimit"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: card.summary.limitText
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
            }
        }
        BudgetBar {
            objectName: "summaryBar"
            Layout.fillWidth: true
            Layout.topMargin: 8
            radius: 8
            ratio: card.summary.ratio
            fill: card.theme.onPrimary
            track: card.theme.onPrimary
            trackOpacity: 0.12
        }
    }
}
