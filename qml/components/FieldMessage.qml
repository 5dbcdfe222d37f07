import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// The validation message under a form field, shown only when there is one.
Label {
    Layout.fillWidth: true
    Layout.leftMargin: 12
    Layout.topMargin: 6
    visible: text.length > 0
    color: Providers.theme.current.errorText
    font.pixelSize: 12
}
