pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// "Dépenses par catégorie": the ring on the left and its legend on the right, from the first page of
// transactions.
Card {
    id: card

    required property DashboardController controller

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: "Dépenses par catégorie"
            color: card.theme.strongText
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 200

            BusyIndicator {
                anchors.centerIn: parent
                visible: card.controller.chartLoading
                running: visible
                Material.accent: card.theme.primary
            }
            Label {
                objectName: "chartError"
                anchors.centerIn: parent
                width: parent.width
                visible: card.controller.chartError.length > 0
                text: card.controller.chartError
                color: card.theme.errorText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "noExpenses"
                anchors.centerIn: parent
                visible: !card.controller.chartLoading && card.controller.chartError.length === 0
                         && card.controller.slices.length === 0
                text: "Aucune dépense"
                color: card.theme.neutralText
            }
            RowLayout {
                anchors.fill: parent
                visible: card.controller.slices.length > 0 && card.controller.chartError.length === 0
                spacing: 16

                ExpenseRing {
                    Layout.preferredWidth: parent.width / 2
                    Layout.fillHeight: true
                    controller: card.controller
                }
                ColumnLayout {
                    Layout.preferredWidth: parent.width / 2
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 4

                    Repeater {
                        model: card.controller.slices

                        Rectangle {
                            id: legendRow

                            required property var modelData
                            required property int index
                            readonly property bool highlighted: card.controller.touchedIndex === index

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
                                    color: legendRow.modelData.color
                                }
                                Label {
                                    objectName: "legendLabel_" + legendRow.index
                                    Layout.fillWidth: true
                                    text: legendRow.modelData.label
                                    color: card.theme.strongText
                                    font.pixelSize: 12
                                    font.weight: legendRow.highlighted ? Font.Bold : Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "legendPercent_" + legendRow.index
                                    text: legendRow.modelData.percentText
                                    color: card.theme.neutralText
                                    font.pixelSize: 12
                                    font.weight: legendRow.highlighted ? Font.Bold : Font.Normal
                                }
                                Label {
                                    objectName: "legendValue_" + legendRow.index
                                    text: legendRow.modelData.valueText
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
