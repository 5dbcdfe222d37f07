import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window

    title: "Mivora"
    width: 1280
    height: 800
    minimumWidth: 960
    minimumHeight: 640
    visible: true
}
