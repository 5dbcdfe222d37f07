pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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

            TextButton {
                objectName: "skipButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: !controller.lastPage
                text: "Passer"
                font.weight: Font.Bold
                foreground: screen.theme.onSurface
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
                    delegate: AbstractButton {
                        id: dot

                        required property int index
                        readonly property bool current: index === controller.currentPage

                        objectName: "dot" + index
                        width: current ? 22 : 10
                        height: 10
                        text: "Page " + (index + 1)
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.PageTab
                        Accessible.name: text
                        Accessible.selected: current
                        ToolTip.text: text
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.delay: visualFocus ? 0 : 600
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: controller.goTo(index)
                        Behavior on width { NumberAnimation { duration: 150 } }

                        background: Rectangle {
                            radius: 5
                            color: dot.current ? screen.theme.primary : screen.theme.inactiveIndicator

                            FocusRing {
                                visible: dot.visualFocus
                                edgeRadius: parent.radius
                            }
                        }
                    }
                }
            }
        }
        Item {
            Layout.preferredWidth: 160
            Layout.fillHeight: true

            IconButton {
                objectName: "nextButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !controller.lastPage
                enabled: !controller.moving
                width: 56
                height: 56
                text: "Suivant"
                glyph: AppIcons.forward
                glyphColor: screen.theme.onPrimary
                fill: screen.theme.primary
                onClicked: controller.next()
            }
            RaisedButton {
                objectName: "doneButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                visible: controller.lastPage
                enabled: !controller.moving
                leftPadding: 28
                rightPadding: 28
                radius: 30
                text: "Commencer"
                onClicked: controller.finish()
            }
        }
    }
}
