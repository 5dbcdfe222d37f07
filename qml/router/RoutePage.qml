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

    anchors.fill: parent
    z: index
    visible: shown
    // A dialog's row draws nothing here: the window's DialogPage shows it over the rows below.
    sourceComponent: dialog ? null : inFrame ? framed : fullPage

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
}
