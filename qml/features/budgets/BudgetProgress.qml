import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The "Suivi du Budget" block of a row: used / limit and the percentage, the bar, and the remaining.
// Red marks an overrun; amber marks a budget at its alert threshold.
ColumnLayout {
    id: block

    required property budgetLine line
    // The total row writes its remaining in bold.
    property bool strongRemaining: false
    readonly property themeData theme: Providers.theme.current
    readonly property color percentColor: line.percentOver ? theme.expenseText
                                          : line.level === BudgetLevel.Threshold ? theme.warningText
                                          : theme.incomeText

    implicitWidth: 250
    spacing: 6

    // Anchored rather than laid out: the amounts may arrive while the row is hidden, and the used
    // amount must still push the limit along when it shows.
    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(used.implicitHeight, percent.implicitHeight)

        Label {
            id: used
            objectName: block.objectName + "Used"
            text: block.line.usedText
            color: block.line.over ? block.theme.expenseText : block.theme.onSurface
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        Label {
            objectName: block.objectName + "Limit"
            anchors.left: used.right
            anchors.leftMargin: 4
            anchors.right: percent.left
            anchors.rightMargin: 4
            text: "/ " + block.line.limitText
            color: block.theme.neutralText
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Label {
            id: percent
            objectName: block.objectName + "Percent"
            anchors.right: parent.right
            text: block.line.percentText
            color: block.percentColor
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
    BudgetBar {
        objectName: block.objectName + "Bar"
        Layout.fillWidth: true
        ratio: block.line.barRatio
        fill: block.line.over ? block.theme.expense : block.theme.primary
    }
    Label {
        objectName: block.objectName + "Remaining"
        text: block.line.remainingText
        color: block.line.over ? block.theme.expenseText : block.theme.incomeText
        font.pixelSize: 12
        font.weight: block.strongRemaining ? Font.Bold : Font.Medium
    }
}
