import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "Importer": the choice of a statement, then its import. While the file is read and its rows looked
// up, their progress and "Annuler" show instead of the button; a file that cannot be imported is told
// by a notice.
Item {
    id: control

    readonly property themeData theme: Providers.theme.current
    readonly property bool preparing: flow.stage === ImportFlow.Reading || flow.stage === ImportFlow.Checking

    implicitWidth: Math.max(button.implicitWidth, 160)
    implicitHeight: button.implicitHeight

    ImportFlow {
        id: flow
        objectName: "importFlow"
        dialogs: Providers.dialogs
        queries: Providers.queries
        imports: Providers.imports
        budgets: Providers.budgetsRepository
        profile: Providers.profile
        prefs: Providers.prefs
        onFailed: message => notice.show(message, "Fermer", () => {})
    }

    TextButton {
        id: button
        objectName: "importButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !control.preparing
        enabled: flow.stage === ImportFlow.Idle
        text: "Importer"
        glyph: AppIcons.upload
        foreground: control.theme.primaryText
        onClicked: flow.start()
    }

    RowLayout {
        objectName: "importPreparing"
        anchors.fill: parent
        visible: control.preparing
        spacing: 4

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: flow.stageText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: control.theme.bodyText
            }
            ProgressBar {
                Layout.fillWidth: true
                indeterminate: flow.progress < 0
                value: Math.max(0, flow.progress)
                Accessible.name: flow.stageText
            }
        }
        IconButton {
            objectName: "importStop"
            text: "Annuler l'import"
            glyph: AppIcons.close
            glyphSize: 20
            glyphColor: control.theme.neutralText
            onClicked: flow.cancel()
        }
    }

    Notice {
        id: notice
    }
}
