pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The overrun budgets, then the unforeseen expenses (each opens the transaction dialog), then the total.
// As wide as the page at least; it scrolls sideways when the page is narrower than its columns.
Flickable {
    id: table

    required property UnforeseenTableModel rows
    required property string totalText
    readonly property themeData theme: Providers.theme.current
    readonly property real dateWidth: 72
    readonly property real amountWidth: 180

    signal opened(var transaction)

    objectName: "unforeseenTable"
    implicitHeight: content.implicitHeight
    contentWidth: Math.max(width, 480)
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

            Cells {
                Heading {
                    Layout.preferredWidth: table.dateWidth
                    text: "Date"
                }
                Heading {
                    Layout.fillWidth: true
                    text: "Description"
                }
                Heading {
                    Layout.preferredWidth: table.amountWidth
                    horizontalAlignment: Text.AlignRight
                    text: "Montant"
                }
            }
        }
        Repeater {
            model: table.rows

            delegate: AbstractButton {
                id: row

                required property unforeseenRow record

                objectName: (record.overrun ? "overrunRow_" : "unforeseenRow_") + record.description
                width: content.width
                implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                // An overrun is no record of its own: only unforeseen expenses open. It is not disabled,
                // which would grey its texts.
                focusPolicy: record.overrun ? Qt.NoFocus : Qt.StrongFocus
                hoverEnabled: !record.overrun
                Accessible.role: record.overrun ? Accessible.StaticText : Accessible.Button
                Accessible.name: record.overrun ? record.description : "Modifier " + record.description
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: if (!record.overrun) table.opened(record.transaction)

                background: Rectangle {
                    color: row.record.overrun ? "transparent" : row.down ? table.theme.pressedFill
                                                              : row.hovered ? table.theme.hoverFill : "transparent"

                    FocusRing {
                        anchors.margins: 2
                        visible: row.visualFocus
                    }
                    RowDivider {}
                }
                contentItem: RowLayout {
                    spacing: 16

                    Label {
                        Layout.preferredWidth: table.dateWidth
                        text: row.record.dateText
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        MaterialIcon {
                            visible: row.record.overrun
                            text: AppIcons.error
                            size: 16
                            color: table.theme.expenseText
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Label {
                                objectName: row.objectName + "Description"
                                Layout.fillWidth: true
                                text: row.record.description
                                color: row.record.overrun ? table.theme.expenseText : table.theme.onSurface
                                font.weight: Font.Medium
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: row.objectName + "Note"
                                Layout.fillWidth: true
                                visible: row.record.note.length > 0
                                text: row.record.note
                                color: table.theme.neutralText
                                font.pixelSize: 12
                            }
                        }
                    }
                    Label {
                        objectName: row.objectName + "Amount"
                        Layout.preferredWidth: table.amountWidth
                        horizontalAlignment: Text.AlignRight
                        text: row.record.amountText
                        color: row.record.overrun ? table.theme.expenseText : table.theme.warningText
                        font.weight: Font.Bold
                    }
                }
            }
        }
        Rectangle {
            objectName: "unforeseenTotalRow"
            width: content.width
            height: 56
            color: "transparent"

            Cells {
                Label {
                    Layout.preferredWidth: table.dateWidth
                    text: "TOTAL"
                    font.weight: Font.Bold
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "unforeseenTotal"
                    Layout.preferredWidth: table.amountWidth
                    horizontalAlignment: Text.AlignRight
                    text: table.totalText
                    color: table.theme.expenseText
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
            }
        }
    }

    component Heading: Label {
        font.weight: Font.Bold
        color: table.theme.strongText
    }

    component Cells: RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
    }

    component RowDivider: Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: table.theme.divider
    }
}
