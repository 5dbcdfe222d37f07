import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

PageBackground {
    objectName: "notFoundPage"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            text: AppIcons.notFound
            size: 64
            color: Providers.theme.current.primaryText
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Page introuvable"
            font.pixelSize: 28
            font.weight: Font.Bold
        }
        Label {
            objectName: "notFoundLocation"
            Layout.alignment: Qt.AlignHCenter
            text: Providers.router.location
            opacity: 0.7
        }
        PrimaryButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            objectName: "notFoundHome"
            text: "Retour à l'accueil"
            onActivated: Providers.router.go("/")
        }
    }
}
