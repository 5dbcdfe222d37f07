pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Mivora

// One page of the introduction: the round picture, the title, the text and three stickers.
Item {
    id: page

    // One entry of OnboardingController.pages.
    required property var modelData
    property color textColor
    readonly property themeData theme: Providers.theme.current

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 24

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120

            SoftShadow {
                anchors.fill: parent
                radius: 60
                color: page.theme.glowOf(page.modelData.gradientStart)
                offsetY: 8
                blur: 20
            }
            Shape {
                anchors.fill: parent
                antialiasing: true

                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: 120; y2: 120
                        GradientStop { position: 0; color: page.modelData.gradientStart }
                        GradientStop { position: 1; color: page.modelData.gradientEnd }
                    }
                    startX: 60; startY: 0
                    PathArc { x: 60; y: 120; radiusX: 60; radiusY: 60 }
                    PathArc { x: 60; y: 0; radiusX: 60; radiusY: 60 }
                }
            }
            MaterialIcon {
                anchors.centerIn: parent
                text: page.modelData.icon
                size: 48
                color: page.theme.textOn(page.modelData.gradientStart)
            }
        }
        Label {
            objectName: "onboardingTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.modelData.title
            color: page.textColor
            font.pixelSize: 28
            font.weight: Font.Bold
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.modelData.body
            color: page.theme.bodyText
            font.pixelSize: 16
            lineHeight: 1.5
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Repeater {
                model: page.modelData.stickers
                delegate: GlassCard {
                    id: sticker

                    required property var modelData

                    radius: 16

                    Row {
                        spacing: 8

                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sticker.modelData.icon
                            size: 20
                            color: page.theme.readable(sticker.modelData.color)
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sticker.modelData.label
                            color: page.theme.readable(sticker.modelData.color)
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                    }
                }
            }
        }
    }
}
