import QtQuick
import QtQuick.Controls
import Mivora

// The appearance's plain card: flat, rounded, in the card fill with a one-pixel border. GlassCard is
// the raised variant with a shadow.
Pane {
    id: card

    readonly property themeData theme: Providers.theme.current

    padding: 16
    background: Rectangle {
        radius: 16
        color: card.theme.cardFill
        border.width: 1
        border.color: card.theme.cardBorder
        Behavior on color { ThemeColorAnimation {} }
        Behavior on border.color { ThemeColorAnimation {} }
    }
}
