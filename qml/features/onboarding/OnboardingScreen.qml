pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mivora

// The first-run introduction: four pages, skip, dots and next/done along the bottom edge.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "onboardingScreen"

    OnboardingController {
        id: controller
        objectName: "onboardingController"
        prefs: Providers.prefs
        primaryColor: screen.theme.primary
        position: view.contentX / Math.max(1, view.width)
        moving: moveAnimation.running
        onMoveRequested: page => {
            moveAnimation.to = page * view.width
            moveAnimation.restart()
        }
    }

    ListView {
        id: view
        objectName: "onboardingPages"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: controls.top }
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: controller.pages
        delegate: OnboardingPage {
            width: view.width
            height: view.height
            textColor: screen.theme.onSurface
        }
        onWidthChanged: positionViewAtIndex(controller.currentPage, ListView.Beginning)
    }

    NumberAnimation {
        id: moveAnimation
        target: view
        property: "contentX"
        duration: 350
        easing.type: Easing.OutCubic
    }

    RowLayout {
        id: controls
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.margins: 24
        height: 56

        Item {
            Layout.preferredWidth: 160
            Layout.fillHeight: true

            Button {
                objectName: "skipButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: !controller.lastPage
                flat: true
                text: "Passer"
                font.weight: Font.Bold
                Material.foreground: screen.theme.onSurface
                onClicked: controller.finish()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Row {
                anchors.centerIn: parent
                spacing: 6

                Repeater {
                    model: controller.pageCount
                    delegate: Rectangle {
                        required property int index
                        readonly property bool current: index === controller.currentPage

                        objectName: "dot" + index
                        width: current ? 22 : 10
                        height: 10
                        radius: 5
                        color: current ? screen.theme.primary : screen.theme.inactiveIndicator
                        Behavior on width { NumberAnimation { duration: 150 } }

                        TapHandler { onTapped: controller.goTo(parent.index) }
                    }
                }
            }
        }
        Item {
            Layout.preferredWidth: 160
            Layout.fillHeight: true

            RoundButton {
                objectName: "nextButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !controller.lastPage
                enabled: !controller.moving
                width: 56
                height: 56
                background: Rectangle {
                    radius: width / 2
                    color: screen.theme.primary
                }
                contentItem: MaterialIcon {
                    text: AppIcons.forward
                    size: 24
                    color: screen.theme.onPrimary
                }
                onClicked: controller.next()
            }
            Button {
                objectName: "doneButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: controller.lastPage
                enabled: !controller.moving
                height: 48
                leftPadding: 28
                rightPadding: 28
                text: "Commencer"
                font.weight: Font.Bold
                Material.foreground: screen.theme.onPrimary
                background: Rectangle {
                    radius: 30
                    color: screen.theme.primary
                }
                onClicked: controller.finish()
            }
        }
    }
}
