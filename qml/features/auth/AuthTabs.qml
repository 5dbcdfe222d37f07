pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The "Login" / "Sign Up" row; the current screen's tab is highlighted and has no action.
Item {
    id: tabs

    // 0: "Login", 1: "Sign Up".
    property int current: 0
    readonly property themeData theme: Providers.theme.current

    signal otherTabChosen()

    implicitHeight: 48

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: tabs.theme.divider
    }
    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: ["Login", "Sign Up"]

            AbstractButton {
                id: tab

                required property string modelData
                required property int index
                readonly property bool isCurrent: index === tabs.current

                objectName: "tab_" + modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                // The current tab does nothing, so only the other one takes the focus.
                focusPolicy: isCurrent ? Qt.NoFocus : Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: isCurrent
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                text: modelData
                onClicked: if (!isCurrent) tabs.otherTabChosen()

                contentItem: Label {
                    text: tab.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: tab.isCurrent ? tabs.theme.primaryText : tabs.theme.neutralText
                }
                background: Item {
                    FocusRing {
                        visible: tab.visualFocus
                        edgeRadius: 8
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 3
                        color: tab.isCurrent ? tabs.theme.primary : "transparent"
                    }
                }
            }
        }
    }
}
