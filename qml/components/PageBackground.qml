import QtQuick
import Mivora

// Paints the page in the appearance's background colour; the content sits on top.
Rectangle {
    color: Providers.theme.current.background
    Behavior on color { ThemeColorAnimation {} }
}
