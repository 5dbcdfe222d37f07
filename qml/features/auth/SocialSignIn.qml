import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "OR CONTINUE WITH" and the Google and Apple buttons. Signing in through an outside account is not
// offered: the buttons react to a press and do nothing else.
ColumnLayout {
    id: social

    readonly property themeData theme: Providers.theme.current
    readonly property color lineColor: theme.divider

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        Rectangle { Layout.fillWidth: true; height: 1; color: social.lineColor }
        Label {
            text: "OR CONTINUE WITH"
            color: social.theme.neutralText
            font.pixelSize: 10
            font.weight: Font.Bold
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: social.lineColor }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        SocialButton {
            objectName: "googleButton"
            text: "Google"
            glyph: "G"
            glyphColor: social.theme.error
        }
        SocialButton {
            objectName: "appleButton"
            text: "Apple"
            glyph: AppIcons.apple
            glyphFont: AppIcons.fontFamily
            glyphColor: social.theme.onBackground
        }
    }

    component SocialButton: AbstractButton {
        id: button

        property string glyph
        property string glyphFont: social.theme.fontFamily
        property color glyphColor

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 52
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Rectangle {
            radius: 12
            color: button.pressed ? social.theme.pressedFill : button.hovered ? social.theme.hoverFill : "transparent"
            border.width: 1
            border.color: social.lineColor

            FocusRing {
                visible: button.visualFocus
                edgeRadius: parent.radius
            }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.glyph
                    color: button.glyphColor
                    font.family: button.glyphFont
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.text
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
