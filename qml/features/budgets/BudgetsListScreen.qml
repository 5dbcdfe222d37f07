pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/budgets": the summary of all budgets, the planned budgets with what each has consumed, and the
// unforeseen expenses with the overruns. Budgets open the budget dialog; unforeseen expenses open the
// transaction dialog.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    function openBudget(budget) {
        Providers.dialogs.show("qrc:/qt/qml/Mivora/qml/features/budgets/BudgetFormDialog.qml",
                               budget === undefined ? {} : { budget: budget })
    }

    function openTransaction(transaction) {
        Providers.dialogs.show("qrc:/qt/qml/Mivora/qml/features/transactions/TransactionFormDialog.qml",
                               { transaction: transaction })
    }

    objectName: "budgetsListScreen"

    BudgetsScreenModel {
        id: figures
        queries: Providers.queries
        profile: Providers.profile
    }

    RowLayout {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 56
        spacing: 8

        Label {
            objectName: "pageTitle"
            text: "Budgets"
            color: screen.theme.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "addBudgetButton"
            text: "Ajouter un budget"
            glyph: AppIcons.add
            glyphColor: screen.theme.primaryText
            onClicked: screen.openBudget()
        }
        UserAvatar {}
    }

    BusyIndicator {
        objectName: "budgetsLoading"
        anchors.centerIn: parent
        visible: running
        running: figures.budgetsLoading
    }
    Label {
        objectName: "budgetsError"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: text.length > 0
        text: figures.budgetsError
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: screen.theme.errorText
    }

    ScrollArea {
        id: scroll
        objectName: "budgetsScroll"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: footer.top }
        contentWidth: availableWidth
        visible: figures.budgetsReady

        FocusInView {
            flickable: scroll.contentItem
        }

        ColumnLayout {
            x: 16
            width: scroll.availableWidth - 32
            spacing: 0

            BudgetSummaryCard {
                Layout.fillWidth: true
                Layout.topMargin: 16
                summary: figures.summary
            }

            SectionHeading {
                Layout.topMargin: 24
                text: "Budgets Prévus"
            }
            EmptyLine {
                objectName: "noBudgets"
                visible: !figures.hasBudgets
                text: "Aucun budget défini"
            }
            PlannedBudgetsTable {
                Layout.fillWidth: true
                visible: figures.hasBudgets
                rows: figures.budgetRows
                total: figures.total
                onOpened: budget => screen.openBudget(budget)
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 32
                Layout.bottomMargin: 32
                implicitHeight: 1
                color: screen.theme.divider
            }
            SectionHeading {
                text: "Imprévus & Dépassements"
            }
            BusyIndicator {
                objectName: "transactionsLoading"
                Layout.alignment: Qt.AlignHCenter
                visible: running
                running: figures.transactionsLoading
            }
            Label {
                objectName: "transactionsError"
                Layout.fillWidth: true
                visible: text.length > 0
                text: figures.transactionsError
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: screen.theme.errorText
            }
            EmptyLine {
                objectName: "noUnforeseen"
                visible: figures.unforeseenEmpty
                text: "Aucune dépense imprévue"
            }
            UnforeseenTable {
                Layout.fillWidth: true
                visible: figures.transactionsReady && figures.hasUnforeseen
                rows: figures.unforeseenRows
                totalText: figures.unforeseenTotalText
                // The column starts at the top of the scrolled content.
                shownFrom: scroll.contentItem.contentY - y
                shownTo: shownFrom + scroll.height
                onOpened: transaction => screen.openTransaction(transaction)
            }
            Item {
                implicitHeight: 16
            }
        }
    }

    // The floating button's own strip below the scrolling area, so that it never covers a figure or a
    // heading, whatever the scroll position.
    Item {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: newBudget.height + 24
    }

    RaisedButton {
        id: newBudget
        objectName: "newBudgetButton"
        anchors.right: footer.right
        anchors.rightMargin: 24
        anchors.verticalCenter: footer.verticalCenter
        radius: 16
        shadowed: true
        glyph: AppIcons.add
        text: "Nouveau Budget"
        onClicked: screen.openBudget()
    }

    component SectionHeading: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 16
        font.pixelSize: 18
        font.weight: Font.Bold
        color: screen.theme.strongText
    }

    component EmptyLine: Label {
        Layout.fillWidth: true
        Layout.margins: 32
        horizontalAlignment: Text.AlignHCenter
        color: screen.theme.neutralText
    }
}
