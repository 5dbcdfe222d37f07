import QtQuick
import QtQuick.Controls
import Mivora

// The wallet square and the application title at the top of the sign-in and sign-up screens.
Row {
    readonly property themeData theme: Providers.theme.current

    spacing: 8

    Rectangle {
        width: 32
        height: 32
        radius: 8
        color: parent.theme.primary

        MaterialIcon {
            anchors.centerIn: parent
            text: AppIcons.wallet
            size: 20
            color: Providers.theme.current.onPrimary
        }
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: "Mivora"
        color: parent.theme.strongText
        font.pixelSize: 20
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.5
    }
}
