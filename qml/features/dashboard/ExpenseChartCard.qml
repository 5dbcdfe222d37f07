pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "Dépenses par catégorie — <month>": the ring of the current month's expenses on the left and its
// legend on the right.
Card {
    id: card

    required property ExpenseRingModel ring

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            objectName: "expenseChartTitle"
            Layout.fillWidth: true
            text: card.ring.title
            elide: Text.ElideRight
            color: card.theme.strongText
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 200

            BusyIndicator {
                anchors.centerIn: parent
                visible: card.ring.loading
                running: visible
                Material.accent: card.theme.primary
            }
            Label {
                objectName: "chartError"
                anchors.centerIn: parent
                width: parent.width
                visible: card.ring.error.length > 0
                text: card.ring.error
                color: card.theme.errorText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "noExpenses"
                anchors.centerIn: parent
                visible: card.ring.empty
                text: "Aucune dépense"
                color: card.theme.neutralText
            }
            RowLayout {
                anchors.fill: parent
                visible: card.ring.count > 0 && card.ring.error.length === 0
                spacing: 16

                ExpenseRing {
                    Layout.preferredWidth: parent.width / 2
                    Layout.fillHeight: true
                    slices: card.ring
                }
                ColumnLayout {
                    Layout.preferredWidth: parent.width / 2
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 4

                    Repeater {
                        model: card.ring

                        Rectangle {
                            id: legendRow

                            required property string label
                            required property string percentText
                            required property string valueText
                            required property int colourIndex
                            required property int index
                            readonly property bool highlighted: card.ring.touchedIndex === index

                            objectName: "legend_" + index
                            Layout.fillWidth: true
                            implicitHeight: 28
                            radius: 6
                            color: highlighted ? card.theme.hoverFill : "transparent"

                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 6
                                anchors.rightMargin: 6
                                spacing: 8

                                Rectangle {
                                    Layout.preferredWidth: 12
                                    Layout.preferredHeight: 12
                                    radius: 6
                                    color: card.theme.chartColour(legendRow.colourIndex)
                                }
                                Label {
                                    objectName: "legendLabel_" + legendRow.index
                                    Layout.fillWidth: true
                                    text: legendRow.label
                                    color: card.theme.strongText
                                    font.pixelSize: 12
                                    font.weight: legendRow.highlighted ? Font.Bold : Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "legendPercent_" + legendRow.index
                                    text: legendRow.percentText
                                    color: card.theme.neutralText
                                    font.pixelSize: 12
                                    font.weight: legendRow.highlighted ? Font.Bold : Font.Normal
                                }
                                Label {
                                    objectName: "legendValue_" + legendRow.index
                                    text: legendRow.valueText
                                    color: card.theme.bodyText
                                    font.pixelSize: 12
                                    font.weight: legendRow.highlighted ? Font.Bold : Font.Normal
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
