import QtQuick
import Mivora

// The keyboard focus mark of a control, 2 px wide; the control shows it on `visualFocus`, so a click
// draws none. Around a control it is drawn just outside the edge in the focus colour; on a filled
// control (`fill` set) just inside the edge in the colour of the fill's text. Either way it stands out
// at 3:1 from what surrounds it.
Rectangle {
    // The control's own fill when the ring is drawn on it; transparent for a ring around the control.
    property color fill: "transparent"
    // The corner radius of the control's edge.
    property real edgeRadius: 0
    readonly property bool inside: fill.a > 0
    readonly property real gap: inside ? 3 : -3

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: gap
    radius: Math.max(0, edgeRadius - gap)
    color: "transparent"
    border.width: 2
    border.color: inside ? Providers.theme.current.textOn(fill) : Providers.theme.current.focusRing
}
