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
    // The part of the table the page's view shows, in the table's own coordinates.
    required property real shownFrom
    required property real shownTo
    // How far beyond the view rows are made: a view's height, so that scrolling or moving with Tab
    // finds the next rows ready.
    readonly property real reach: shownTo - shownFrom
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
                // Only a row near the page's view makes its cells, so that a month of many unforeseen
                // expenses costs nothing for the rows nobody looks at. Made or not, a row is as high as
                // the sample cells below (each text is one line), so nothing moves when its cells come.
                // A row the column has not placed yet sits at 0, above the heading: it is near nothing,
                // or every row of a new list would make its cells once.
                readonly property bool near: y > 0 && y + height >= table.shownFrom - table.reach
                                             && y <= table.shownTo + table.reach

                objectName: (record.overrun ? "overrunRow_" : "unforeseenRow_") + record.description
                width: content.width
                implicitHeight: Math.max(56, (record.note.length > 0 ? notedSample : plainSample).implicitHeight
                                             + topPadding + bottomPadding)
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
                contentItem: Item {
                    Repeater {
                        model: row.near ? 1 : 0

                        RowCells {
                            anchors.fill: parent
                            name: row.objectName
                            overrun: row.record.overrun
                            dateText: row.record.dateText
                            description: row.record.description
                            note: row.record.note
                            amountText: row.record.amountText
                        }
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

    // The cells of one row: its date, its description with the note under it, its amount.
    component RowCells: RowLayout {
        id: cells

        property string name
        property bool overrun
        property string dateText
        property string description
        property string note
        property string amountText

        objectName: name + "Cells"
        spacing: 16

        Label {
            Layout.preferredWidth: table.dateWidth
            text: cells.dateText
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            MaterialIcon {
                visible: cells.overrun
                text: AppIcons.error
                size: 16
                color: table.theme.expenseText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: cells.name + "Description"
                    Layout.fillWidth: true
                    text: cells.description
                    color: cells.overrun ? table.theme.expenseText : table.theme.onSurface
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
                Label {
                    objectName: cells.name + "Note"
                    Layout.fillWidth: true
                    visible: cells.note.length > 0
                    text: cells.note
                    color: table.theme.neutralText
                    font.pixelSize: 12
                }
            }
        }
        Label {
            objectName: cells.name + "Amount"
            Layout.preferredWidth: table.amountWidth
            horizontalAlignment: Text.AlignRight
            text: cells.amountText
            color: cells.overrun ? table.theme.expenseText : table.theme.warningText
            font.weight: Font.Bold
        }
    }

    // The heights of a row's cells with a note and without, for the rows whose cells are not made.
    RowCells {
        id: notedSample
        visible: false
        description: "Imprévu"
        note: "Note"
    }
    RowCells {
        id: plainSample
        visible: false
        description: "Imprévu"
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
