import QtQuick
import QtQuick.Controls
import Mivora

// A bar chart that takes the keyboard focus as one control. Left and Right (Home, End) move between
// its bars; the bar reached shows its tooltip, as a hovered bar does, and names the chart for screen
// readers. A chart without bars takes no focus. The chart gives the current bar's name and where its
// tooltip points.
Control {
    id: chart

    // What the chart shows, read by screen readers after the bar's name.
    property string title
    property int count
    property int currentIndex: 0
    property int hoveredIndex: -1
    // The bar whose tooltip shows: the hovered one, else the current one while the keyboard is on it.
    readonly property int tipIndex: hoveredIndex >= 0 && hoveredIndex < count ? hoveredIndex
                                                                           : visualFocus && count > 0 ? currentIndex : -1
    property string currentName
    property string tipText
    // The centre and top of the bar the tooltip points at.
    property real tipCenterX
    property real tipTop
    property alias tipObjectName: tip.objectName

    padding: 0
    focusPolicy: count > 0 ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: Accessible.Chart
    Accessible.name: currentName
    Accessible.description: title
    Keys.onLeftPressed: currentIndex = Math.max(0, currentIndex - 1)
    Keys.onRightPressed: currentIndex = Math.min(count - 1, currentIndex + 1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home)
            currentIndex = 0;
        else if (event.key === Qt.Key_End)
            currentIndex = Math.max(0, count - 1);
        else
            return;
        event.accepted = true;
    }
    onCountChanged: {
        currentIndex = Math.min(currentIndex, Math.max(0, count - 1));
        // The bars were made anew: the one that was hovered is gone without saying so.
        hoveredIndex = -1;
    }

    // Called by a bar's hover area.
    function hover(index, hovered) {
        if (hovered)
            hoveredIndex = index;
        else if (hoveredIndex === index)
            hoveredIndex = -1;
    }

    background: Item {
        FocusRing {
            visible: chart.visualFocus
            edgeRadius: 8
        }
    }

    AnalyticsBarTip {
        id: tip
        z: 1
        visible: chart.tipIndex >= 0
        text: chart.tipText
        x: Math.max(0, Math.min(chart.width - width, chart.tipCenterX - width / 2))
        y: chart.tipTop - height - 6
    }
}
