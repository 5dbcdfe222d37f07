import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/transactions": the transactions with their running balance, narrowed by period and category and
// read in windows as the table scrolls, with the quick actions that open the transaction dialog.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current
    readonly property url formDialog: Qt.resolvedUrl("TransactionFormDialog.qml")

    objectName: "transactionsListScreen"

    TransactionsList {
        id: list
        objectName: "transactionsList"
        queries: Providers.queries
        transactions: Providers.transactions
        profile: Providers.profile
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 8

            Label {
                objectName: "pageTitle"
                Layout.leftMargin: 8
                Layout.fillWidth: true
                text: "Transactions"
                color: screen.theme.topBarForeground
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            ImportButton {}
            ExportButton {
                transactionsList: list
            }
            IconButton {
                objectName: "historyButton"
                text: "Historique des mouvements"
                glyph: AppIcons.history
                onClicked: Providers.router.push("/history")
            }
            UserAvatar {}
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            RaisedButton {
                objectName: "expenseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Dépense"
                glyph: AppIcons.removeCircle
                fill: screen.theme.expense
                shadowed: true
                font.pixelSize: 14
                onClicked: Providers.dialogs.show(screen.formDialog, { initialType: "expense" })
            }
            RaisedButton {
                objectName: "incomeButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Revenu"
                glyph: AppIcons.addCircle
                fill: screen.theme.income
                shadowed: true
                font.pixelSize: 14
                onClicked: Providers.dialogs.show(screen.formDialog, { initialType: "income" })
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Dropdown {
                objectName: "periodField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Période"
                model: list.periodChoices
                currentIndex: list.period
                onActivated: index => list.period = index
            }
            Dropdown {
                objectName: "categoryField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Catégorie"
                placeholder: "Catégorie"
                model: list.categoryChoices
                currentIndex: list.categoryIndex
                onActivated: index => list.chooseCategory(index)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "transactionsLoading"
                anchors.centerIn: parent
                visible: list.loading
                running: visible
                Accessible.name: "Chargement…"
            }
            Label {
                objectName: "transactionsError"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: list.error.length > 0
                text: list.error
                color: screen.theme.errorText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Column {
                objectName: "transactionsEmpty"
                anchors.centerIn: parent
                visible: list.empty
                spacing: 8

                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: AppIcons.receipt
                    size: 64
                    color: screen.theme.neutralText
                    opacity: 0.5
                }
                Label {
                    text: "Aucune transaction trouvée"
                    color: screen.theme.neutralText
                    font.pixelSize: 16
                }
            }
            TransactionTable {
                anchors.fill: parent
                visible: list.hasRows
                rows: list.rows
                totalText: list.totalText
                totalNegative: list.totalNegative
                onEditRequested: record => Providers.dialogs.show(screen.formDialog, { transaction: record })
            }
        }
    }
}
