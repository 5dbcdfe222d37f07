import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "Solde total" on the primary gradient: the balance, then income and expenses side by side.
GradientCard {
    id: card

    required property BalanceModel model

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            text: "Solde total"
            color: card.theme.onPrimary
            font.pixelSize: 14
            opacity: 0.9
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 44

            BusyIndicator {
                objectName: "balanceLoading"
                visible: card.model.loading
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                Material.accent: card.theme.onPrimary
            }
            Label {
                objectName: "balance"
                visible: !card.model.loading
                anchors.verticalCenter: parent.verticalCenter
                text: card.model.balanceText
                color: card.theme.onPrimary
                font.pixelSize: 34
                font.weight: Font.Bold
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 16

            BalanceFigure {
                objectName: "incomeFigure"
                // Equal halves, whatever the amounts' widths.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                glyph: AppIcons.arrowDown
                label: "Revenu"
                amount: card.model.incomeText
                textColor: card.theme.onPrimary
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.preferredHeight: 40
                color: card.theme.onPrimary
                opacity: 0.3
            }
            BalanceFigure {
                objectName: "expensesFigure"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                glyph: AppIcons.arrowUp
                label: "Dépense"
                amount: card.model.expensesText
                textColor: card.theme.onPrimary
                opacity: 0.8
            }
        }
    }
}
