import QtQuick

// The theme switch: every themed colour moves to its new value over 200 ms, linearly.
ColorAnimation {
    duration: 200
    easing.type: Easing.Linear
}
