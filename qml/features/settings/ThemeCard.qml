pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "THÈME & COULEURS": the six primary colours as swatches, the current one checked.
GlassCard {
    id: card

    required property SettingsScreenModel model

    objectName: "themeCard"

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        SectionTitle {
            Layout.topMargin: 0
            Layout.bottomMargin: 0
            Layout.leftMargin: 0
            text: "THÈME & COULEURS"
        }
        Label {
            text: "Couleur principale"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12

            Repeater {
                model: card.model.colors

                ColorSwatch {
                    required property int index
                    required property string name
                    required property color color
                    required selected

                    objectName: "swatch_" + name
                    text: name
                    swatchColor: color
                    onClicked: card.model.choosePrimaryColor(index)
                }
            }
        }
    }
}
