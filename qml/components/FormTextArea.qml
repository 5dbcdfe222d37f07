import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// A text field of the forms that wraps and grows up to `maxLines` lines, then scrolls. Tab moves on
// to the next control instead of typing a tab. Screen readers know it by `label`.
ScrollArea {
    id: area

    property alias text: input.text
    property string label
    property int maxLines: 3
    readonly property themeData theme: Providers.theme.current
    readonly property bool ringVisible: input.activeFocus
                                        && [Qt.TabFocusReason, Qt.BacktabFocusReason, Qt.ShortcutFocusReason]
                                           .includes(input.focusReason)

    signal textEdited()

    implicitWidth: 320
    implicitHeight: Math.min(input.implicitHeight, input.topPadding + input.bottomPadding
                                                   + maxLines * fontInfo.height)
    contentWidth: availableWidth
    focusPolicy: Qt.NoFocus
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    FontMetrics {
        id: fontInfo
        font: input.font
    }

    T.TextArea {
        id: input
        objectName: area.objectName + "Input"
        width: area.availableWidth
        implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)
        topPadding: 16
        bottomPadding: 16
        leftPadding: 16
        rightPadding: 16
        wrapMode: TextEdit.Wrap
        font.pixelSize: 16
        color: area.theme.onBackground
        selectionColor: area.theme.primary
        selectedTextColor: area.theme.onPrimary
        focus: true
        activeFocusOnTab: true
        Accessible.name: area.label
        onTextChanged: if (activeFocus) area.textEdited()
        Keys.onTabPressed: event => {
            const next = nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason)
        }
        Keys.onBacktabPressed: event => {
            const previous = nextItemInFocusChain(false)
            if (previous)
                previous.forceActiveFocus(Qt.BacktabFocusReason)
        }
    }

    background: Rectangle {
        radius: 12
        color: area.theme.fieldFill
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? area.theme.primary : area.theme.fieldBorder

        FocusRing {
            visible: area.ringVisible
            edgeRadius: parent.radius
        }
    }
}
