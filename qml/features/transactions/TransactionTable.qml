import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The transactions as a table: bold headings, one row per transaction (only the visible rows are
// built), then the TOTAL row. It scrolls vertically, and horizontally when narrower than its columns.
Rectangle {
    id: table

    required property TransactionTableModel rows
    required property string totalText
    required property bool totalNegative
    readonly property themeData theme: Providers.theme.current
    readonly property real tableWidth: Math.max(width, 640)
    readonly property real dateWidth: 120
    // The widest amount, balance or total built so far: those columns grow to it, never cutting a
    // figure, and the category gives up the room.
    property real widestFigure: 0
    readonly property real amountWidth: Math.max(160, widestFigure + 16)
    readonly property real balanceWidth: Math.max(160, widestFigure + 16)
    readonly property real actionsWidth: 80
    readonly property real categoryWidth: tableWidth - dateWidth - amountWidth - balanceWidth - actionsWidth - 32

    signal editRequested(var record)

    radius: 12
    color: theme.cardFill
    border.width: 1
    border.color: theme.cardBorder
    clip: true

    ListView {
        id: view
        objectName: "transactionTable"
        anchors.fill: parent
        anchors.margins: 1
        contentWidth: table.tableWidth
        flickableDirection: Flickable.AutoFlickIfNeeded
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        model: table.rows
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        FocusInView {
            flickable: view
        }

        header: Rectangle {
            z: 2
            width: table.tableWidth
            height: 48
            color: table.theme.tableHeadingFill

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 0

                Repeater {
                    model: [["Date", table.dateWidth], ["Catégorie", table.categoryWidth],
                        ["Montant", table.amountWidth], ["Solde", table.balanceWidth],
                        ["Actions", table.actionsWidth]]

                    TableCell {
                        required property var modelData
                        Layout.preferredWidth: modelData[1]
                        text: modelData[0]
                        font.weight: Font.Bold
                        color: table.theme.strongText
                    }
                }
            }
        }

        delegate: Item {
            id: row

            required property int index
            required property transaction record
            required property string dateText
            required property string timeText
            required property string amountText
            required property string balanceText
            required property bool isIncome
            required property bool balanceNegative

            objectName: "transactionRow_" + index
            width: table.tableWidth
            height: 60

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 0

                Column {
                    Layout.preferredWidth: table.dateWidth
                    Layout.alignment: Qt.AlignVCenter

                    Label {
                        text: row.dateText
                        font.weight: Font.Medium
                        color: table.theme.onSurface
                    }
                    Label {
                        text: row.timeText
                        font.pixelSize: 12
                        color: table.theme.neutralText
                    }
                }
                RowLayout {
                    // A gap before the amount, however long the label.
                    Layout.preferredWidth: table.categoryWidth - 12
                    Layout.maximumWidth: table.categoryWidth - 12
                    Layout.rightMargin: 12
                    spacing: 6

                    MaterialIcon {
                        objectName: "imprevuMark"
                        visible: row.record.isImprevu
                        text: AppIcons.warning
                        size: 16
                        color: table.theme.warningText
                        Accessible.name: "Imprévu"
                    }
                    TableCell {
                        objectName: "categoryCell"
                        Layout.fillWidth: true
                        text: row.record.category
                        focused: edit.visualFocus
                    }
                }
                TableCell {
                    objectName: "amountCell"
                    Layout.preferredWidth: table.amountWidth
                    onImplicitWidthChanged: table.widestFigure = Math.max(table.widestFigure, implicitWidth)
                    text: row.amountText
                    font.weight: Font.Bold
                    color: row.isIncome ? table.theme.incomeText : table.theme.expenseText
                }
                TableCell {
                    objectName: "balanceCell"
                    Layout.preferredWidth: table.balanceWidth
                    onImplicitWidthChanged: table.widestFigure = Math.max(table.widestFigure, implicitWidth)
                    text: row.balanceText
                    font.weight: Font.Bold
                    color: row.balanceNegative ? table.theme.expenseText : table.theme.incomeText
                }
                Item {
                    Layout.preferredWidth: table.actionsWidth
                    Layout.fillHeight: true

                    IconButton {
                        id: edit
                        objectName: "editButton"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        text: "Modifier"
                        glyph: AppIcons.edit
                        glyphSize: 20
                        glyphColor: table.theme.neutralText
                        Accessible.description: row.dateText + " " + row.timeText + ", " + row.record.category
                                                + ", " + row.amountText
                        onClicked: table.editRequested(row.record)
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: table.theme.divider
            }
        }

        footer: Item {
            width: table.tableWidth
            height: 56

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 0

                TableCell {
                    Layout.preferredWidth: table.dateWidth + table.categoryWidth
                    text: "TOTAL"
                    font.weight: Font.Bold
                }
                TableCell {
                    objectName: "totalCell"
                    Layout.preferredWidth: table.amountWidth + table.balanceWidth + table.actionsWidth
                    text: table.totalText
                    font.weight: Font.Bold
                    font.pixelSize: 16
                    color: table.totalNegative ? table.theme.expenseText : table.theme.incomeText
                }
            }
        }
    }
}
