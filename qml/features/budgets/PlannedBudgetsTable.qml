pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The planned budgets: one row per budget (a tap or its edit button opens it), then the total row.
// As wide as the page at least; it scrolls sideways when the page is narrower than its columns.
Flickable {
    id: table

    required property BudgetTableModel rows
    required property budgetLine total
    readonly property themeData theme: Providers.theme.current
    readonly property real trackingWidth: 250
    readonly property real actionsWidth: 96

    signal opened(var budget)

    objectName: "plannedBudgetsTable"
    implicitHeight: content.implicitHeight
    contentWidth: Math.max(width, 560)
    contentHeight: content.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: content
        width: table.contentWidth

        Rectangle {
            width: content.width
            height: 48
            color: table.theme.tableHeadingFill

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                spacing: 16

                Heading {
                    Layout.fillWidth: true
                    text: "Catégorie"
                }
                Heading {
                    Layout.preferredWidth: table.trackingWidth
                    text: "Suivi du Budget"
                }
                Heading {
                    Layout.preferredWidth: table.actionsWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: "Actions"
                }
            }
        }
        Repeater {
            model: table.rows

            delegate: Rectangle {
                id: row

                required property budget record
                required property budgetLine line
                readonly property color tone: line.over ? table.theme.expense
                                              : line.level === BudgetLevel.Threshold ? table.theme.warning
                                              : table.theme.income

                objectName: "budgetRow_" + record.name
                width: content.width
                height: 80
                color: tap.containsMouse ? table.theme.hoverFill : "transparent"

                // The pointer opens the budget from anywhere on the row; the keyboard from its edit button.
                MouseArea {
                    id: tap
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: table.opened(row.record)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    spacing: 16

                    Rectangle {
                        objectName: row.objectName + "Badge"
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 18
                        color: table.theme.tint(row.tone)

                        MaterialIcon {
                            objectName: row.objectName + "BadgeGlyph"
                            anchors.centerIn: parent
                            text: row.line.level === BudgetLevel.Below ? AppIcons.checkCircle : AppIcons.warning
                            size: 20
                            color: table.theme.readable(row.tone)
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.record.name
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    BudgetProgress {
                        objectName: row.objectName + "Tracking"
                        Layout.preferredWidth: table.trackingWidth
                        Layout.maximumWidth: table.trackingWidth
                        line: row.line
                    }
                    Item {
                        Layout.preferredWidth: table.actionsWidth
                        Layout.fillHeight: true

                        IconButton {
                            objectName: row.objectName + "Edit"
                            anchors.centerIn: parent
                            text: "Modifier le budget " + row.record.name
                            glyph: AppIcons.edit
                            glyphSize: 20
                            glyphColor: table.theme.neutralText
                            onClicked: table.opened(row.record)
                        }
                    }
                }
                RowDivider {}
            }
        }
        Rectangle {
            objectName: "budgetTotalRow"
            width: content.width
            height: 80
            color: "transparent"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                spacing: 16

                Label {
                    Layout.fillWidth: true
                    text: "TOTAL"
                    font.weight: Font.Bold
                }
                BudgetProgress {
                    objectName: "budgetTotal"
                    Layout.preferredWidth: table.trackingWidth
                    Layout.maximumWidth: table.trackingWidth
                    line: table.total
                    strongRemaining: true
                }
                Item {
                    Layout.preferredWidth: table.actionsWidth
                }
            }
        }
    }

    component Heading: Label {
        font.weight: Font.Bold
        color: table.theme.strongText
    }

    component RowDivider: Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: table.theme.divider
    }
}
