import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Mivora

// "Exporter": a menu of the two formats, then the save dialog proposing a name in the Documents
// folder; the rows shown are written there. While a long export runs its progress shows instead of
// the button; the outcome is told by a notice, which offers to open the folder of the file.
Item {
    id: control

    required property TransactionsList transactionsList
    readonly property themeData theme: Providers.theme.current

    function choose(format) {
        menu.close()
        flow.start(format)
    }

    implicitWidth: Math.max(button.implicitWidth, 160)
    implicitHeight: button.implicitHeight

    TextButton {
        id: button
        objectName: "exportButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !control.transactionsList.exporter.running
        text: "Exporter"
        glyph: AppIcons.download
        foreground: control.theme.primaryText
        onClicked: menu.open()
    }

    ColumnLayout {
        objectName: "exportProgress"
        anchors.fill: parent
        visible: control.transactionsList.exporter.running
        spacing: 4

        Label {
            text: "Export en cours…"
            font.pixelSize: 12
            color: control.theme.bodyText
        }
        ProgressBar {
            Layout.fillWidth: true
            value: control.transactionsList.exporter.progress
            Accessible.name: "Export en cours"
        }
    }

    T.Popup {
        id: menu
        objectName: "exportMenu"
        y: button.y + button.height + 4
        x: button.x + button.width - width
        width: 160
        padding: 8
        focus: true

        contentItem: ColumnLayout {
            spacing: 0

            TextButton {
                objectName: "exportCsv"
                Layout.fillWidth: true
                text: "CSV"
                focus: true
                onClicked: control.choose(TransactionExportJob.Csv)
            }
            TextButton {
                objectName: "exportPdf"
                Layout.fillWidth: true
                text: "PDF"
                onClicked: control.choose(TransactionExportJob.Pdf)
            }
        }
        background: Rectangle {
            radius: 12
            color: control.theme.surface
            border.width: 1
            border.color: control.theme.cardBorder
        }
    }

    ExportFlow {
        id: flow
        dialogs: Providers.dialogs
        transactionsList: control.transactionsList
        onExported: (text, folder) => notice.show(text, "Ouvrir le dossier", () => Qt.openUrlExternally(folder))
    }

    Connections {
        target: control.transactionsList.exporter

        function onFinished(ok) {
            if (!ok && control.transactionsList.exporter.error.length > 0)
                notice.show(control.transactionsList.exporter.error)
        }
    }

    Notice {
        id: notice
    }
}
