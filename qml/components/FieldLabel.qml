import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The label above a form field.
Label {
    Layout.fillWidth: true
    Layout.topMargin: 16
    Layout.bottomMargin: 8
    font.pixelSize: 14
    font.weight: Font.DemiBold
}
