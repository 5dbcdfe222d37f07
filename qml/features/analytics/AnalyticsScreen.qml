pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "/analytics": the totals, the monthly trend of income and expenses, the unforeseen share and the
// budgets' planned-versus-actual figures of a chosen period and category, as the server sums them.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "analyticsScreen"

    AnalyticsViewModel {
        id: view
        objectName: "analyticsView"
        queries: Providers.queries
        transactions: Providers.transactions
        analytics: Providers.analytics
        profile: Providers.profile
    }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56

        Label {
            objectName: "pageTitle"
            anchors.centerIn: parent
            text: "Analyse"
            color: screen.theme.topBarForeground
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        UserAvatar {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    BusyIndicator {
        objectName: "analyticsLoading"
        anchors.centerIn: parent
        visible: view.loading
        running: visible
        Material.accent: screen.theme.primary
        Accessible.name: "Chargement…"
    }

    Label {
        objectName: "analyticsError"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        visible: view.error.length > 0
        text: view.error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ScrollArea {
        id: scroll
        objectName: "analyticsScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        visible: view.ready
        contentWidth: availableWidth

        FocusInView {
            flickable: scroll.contentItem
        }

        ColumnLayout {
            x: (scroll.availableWidth - width) / 2
            width: Math.min(scroll.availableWidth - 48, 880)
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12

                AnalyticsSelector {
                    objectName: "periodSelector"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Période"
                    model: view.periodChoices
                    currentIndex: view.period
                    onActivated: index => view.period = index
                }
                AnalyticsSelector {
                    objectName: "categorySelector"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Catégorie"
                    model: view.categoryChoices
                    currentIndex: view.categoryIndex
                    onActivated: index => view.chooseCategory(index)
                }
            }

            GlassCard {
                objectName: "totalsCard"
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 20

                        Total {
                            caption: "Revenus"
                            amount: view.totals.incomeText
                            amountColor: screen.theme.primaryText
                            amountName: "incomeTotal"
                        }
                        Rectangle {
                            Layout.fillHeight: true
                            implicitWidth: 1
                            color: screen.theme.cardBorder
                        }
                        Total {
                            caption: "Dépenses"
                            amount: view.totals.expensesText
                            amountColor: screen.theme.expenseText
                            amountName: "expensesTotal"
                        }
                    }
                    Label {
                        objectName: "totalsScope"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: view.totals.scope
                        color: screen.theme.neutralText
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }

            GlassCard {
                objectName: "trendCard"
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 16

                    CardTitle { text: "Tendance Mensuelle" }
                    PairedBarChart {
                        objectName: "trendChart"
                        Layout.fillWidth: true
                        implicitHeight: 28 + 8 + 144 + 28
                        title: "Tendance Mensuelle"
                        tipObjectName: "trendTip"
                        pairs: view.trend
                        scale: view.trendScale
                        firstBarName: "incomeBar_"
                        secondBarName: "expenseBar_"
                        groupName: "trendMonth_"
                    }
                }
            }

            GlassCard {
                objectName: "unforeseenCard"
                Layout.fillWidth: true

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8

                    CardTitle { text: "Part des imprévus" }
                    Label {
                        objectName: "unforeseenTotal"
                        Layout.fillWidth: true
                        text: view.unforeseenText
                        color: screen.theme.neutralText
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    UnforeseenShareChart {
                        objectName: "unforeseenChart"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        bars: view.unforeseen
                    }
                }
            }

            GlassCard {
                objectName: "budgetCard"
                Layout.fillWidth: true
                Layout.bottomMargin: 24

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 16

                    CardTitle { text: "Budget vs Dépenses (par catégorie)" }
                    Label {
                        objectName: "noBudget"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        visible: budgetChart.count === 0
                        text: "Aucun budget défini"
                        color: screen.theme.neutralText
                    }
                    PairedBarChart {
                        id: budgetChart
                        objectName: "budgetChart"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        implicitHeight: Math.max(240, width / 2)
                        visible: count > 0
                        title: "Budget vs Dépenses (par catégorie)"
                        tipObjectName: "budgetTip"
                        pairs: view.budgets
                        scale: view.budgetScale
                        firstBarName: "plannedBar_"
                        secondBarName: "actualBar_"
                        groupName: "budgetGroup_"
                    }
                }
            }
        }
    }

    component CardTitle: Label {
        Layout.fillWidth: true
        color: screen.theme.strongText
        font.pixelSize: 16
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }

    component Total: ColumnLayout {
        property alias caption: captionLabel.text
        property alias amount: amountLabel.text
        property alias amountColor: amountLabel.color
        property alias amountName: amountLabel.objectName

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4

        Label {
            id: captionLabel
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            color: screen.theme.neutralText
            font.pixelSize: 14
        }
        Label {
            id: amountLabel
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 22
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
    }
}
