import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mivora

// The root: binds the theme to the window and shows the router's stack of pages.
ApplicationWindow {
    id: window

    readonly property themeData theme: Providers.theme.current

    title: "Mivora"
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 640
    visible: true

    font.family: theme.fontFamily
    // The screens' texts are shown as written; Material would put button labels in capitals.
    font.capitalization: Font.MixedCase
    color: theme.background
    Behavior on color { ThemeColorAnimation {} }

    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    // Material draws its accent as text and thin strokes on the page (dialog buttons, progress rings):
    // the readable variant of the primary colour. The app's own fills use the primary colour itself.
    Material.accent: theme.primaryText
    Material.foreground: theme.onBackground

    Repeater {
        model: Providers.router.pages
        delegate: RoutePage {}
    }

    BudgetAlertNotices {
        z: 1
        // Stacked above the offer to undo a deletion, which shares the foot of the window.
        anchors.bottomMargin: undoNotice.visible ? undoNotice.height + 32 : 24
        alerts: Providers.alerts
    }

    UndoNotice {
        id: undoNotice
        z: 1
        undo: DeletionUndo {
            queries: Providers.queries
            repository: Providers.trash
            imports: Providers.imports
        }
    }

    DialogHostView {
        dialogs: Providers.dialogs
    }

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: Providers.router.pop()
    }
}
