import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/": the greeting and the bell, the balance, the expenses by category and the recent journal, in one
// scrolling column.
Item {
    id: screen

    objectName: "dashboardScreen"

    DashboardController {
        id: controller
        prefs: Providers.prefs
        profile: Providers.profile
        queries: Providers.queries
        router: Providers.router
    }

    ScrollArea {
        id: scroll
        objectName: "dashboardScroll"
        anchors.fill: parent
        contentWidth: availableWidth

        FocusInView {
            flickable: scroll.contentItem
        }

        ColumnLayout {
            x: (scroll.availableWidth - width) / 2
            width: Math.min(scroll.availableWidth - 48, 960)
            spacing: 20

            DashboardHeader {
                objectName: "dashboardHeader"
                Layout.fillWidth: true
                Layout.topMargin: 8
                controller: controller
            }
            BalanceCard {
                objectName: "balanceCard"
                Layout.fillWidth: true
                controller: controller
            }
            ExpenseChartCard {
                objectName: "expenseChartCard"
                Layout.fillWidth: true
                controller: controller
            }
            RecentHistory {
                objectName: "recentHistory"
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                controller: controller
            }
        }
    }
}
