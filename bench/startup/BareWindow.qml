import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The reference: one Material label and one button.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true

    ColumnLayout {
        anchors.centerIn: parent

        Label { text: "Mivora" }
        Button { text: "OK" }
    }
}
