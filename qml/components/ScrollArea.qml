import QtQuick
import QtQuick.Controls

// The scrolling area of pages, dialogs and multi-line fields. A ScrollView does not clip its content:
// whatever scrolls past its edges would be drawn over the bars and headers around it.
ScrollView {
    clip: true
}
