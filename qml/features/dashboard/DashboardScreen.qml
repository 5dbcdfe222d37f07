import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/": the greeting and the bell, the balance, the expenses by category and the recent journal, in one
// scrolling column.
Item {
    id: screen

    objectName: "dashboardScreen"

    DashboardHeaderModel {
        id: headerModel
        prefs: Providers.prefs
        profile: Providers.profile
        queries: Providers.queries
        router: Providers.router
    }
    BalanceModel {
        id: balanceModel
        profile: Providers.profile
        queries: Providers.queries
    }
    ExpenseRingModel {
        id: ringModel
        profile: Providers.profile
        queries: Providers.queries
    }
    RecentJournal {
        id: recentJournal
        queries: Providers.queries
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
                model: headerModel
            }
            BalanceCard {
                objectName: "balanceCard"
                Layout.fillWidth: true
                model: balanceModel
            }
            ExpenseChartCard {
                objectName: "expenseChartCard"
                Layout.fillWidth: true
                ring: ringModel
            }
            RecentHistory {
                objectName: "recentHistory"
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                journal: recentJournal
                header: headerModel
            }
        }
    }
}
