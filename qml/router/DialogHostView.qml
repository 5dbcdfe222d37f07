pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Mivora

// Shows the dialog host's open dialogs, each a modal dialog over the current screen. A dialog's
// content ends it with its `done(result)` signal; Escape or a click outside end it with no result,
// after a question when the content says it was `modified`. Once answered, the content takes no more
// presses while it fades. Focus goes back to the control that had it when the dialog opened.
Item {
    id: view

    required property DialogHost dialogs
    readonly property themeData theme: Providers.theme.current

    anchors.fill: parent
    z: 1000

    Instantiator {
        model: view.dialogs

        delegate: Dialog {
            id: dialog

            required property int request
            required property url component
            required property var properties
            property Item opener
            property var answer
            property bool answered: false

            function dismiss() {
                view.dialogs.dismiss(request, modified)
            }

            objectName: "hostDialog"
            parent: view
            anchors.centerIn: parent
            modal: true
            focus: true
            // Changed content: a press outside and Escape go through dismiss(), which asks first.
            readonly property bool modified: content.item !== null && content.item.modified === true

            closePolicy: modified ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
            padding: 24
            // Material dims the window in its own colour otherwise.
            Overlay.modal: Rectangle {
                color: view.theme.scrim
            }
            background: Rectangle {
                radius: 16
                color: view.theme.surface
                border.width: 1
                border.color: view.theme.cardBorder
            }
            contentItem: Loader {
                id: content
                focus: true
                enabled: !dialog.answered
                Keys.onEscapePressed: dialog.dismiss()
            }

            PressOutside {
                item: dialog.background

                onPressed: if (dialog.modified) dialog.dismiss()
            }

            Connections {
                target: content.item
                ignoreUnknownSignals: true

                function onDone(result) {
                    if (dialog.answered)
                        return
                    dialog.answer = result
                    dialog.answered = true
                    dialog.close()
                }
            }

            Component.onCompleted: {
                opener = view.Window.activeFocusItem
                content.setSource(component, properties)
                open()
            }
            onClosed: view.dialogs.finish(request, answer)
            Component.onDestruction: {
                // Gone without an answer (the window closed): its waiter still hears the end.
                if (view && view.dialogs)
                    view.dialogs.finish(request, undefined)
                if (opener)
                    opener.forceActiveFocus()
            }
        }
    }
}
