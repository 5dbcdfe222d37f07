import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// A section heading of the settings: small, bold, grey, in capitals and letter-spaced.
Label {
    Layout.fillWidth: true
    Layout.topMargin: 24
    Layout.bottomMargin: 8
    Layout.leftMargin: 4
    font.pixelSize: 12
    font.weight: Font.Bold
    font.letterSpacing: 1.2
    font.capitalization: Font.AllUppercase
    color: Providers.theme.current.neutralText
}
