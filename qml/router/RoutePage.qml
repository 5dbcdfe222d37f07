import QtQuick
import Mivora

// One entry of the router's stack: a full page, a section inside the main frame, or a dialog.
Loader {
    id: page

    required property int index
    required property string location
    required property url screen
    required property bool inFrame
    required property bool dialog
    required property bool shown
    required property var arguments

    anchors.fill: parent
    z: index
    visible: shown
    sourceComponent: dialog ? dialogPage : inFrame ? framed : fullPage

    Component {
        id: fullPage
        Loader { source: page.screen }
    }
    Component {
        id: framed
        MainScaffold {
            location: page.location
            section: page.screen
        }
    }
    Component {
        id: dialogPage
        DialogPage {
            screen: page.screen
            arguments: page.arguments
        }
    }
}
