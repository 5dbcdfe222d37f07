import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "Options développeur": the backend address and the three time-outs, stored by "Save" and removed
// by "Reset".
ColumnLayout {
    id: section

    required property DeveloperOverridesForm form
    readonly property themeData theme: Providers.theme.current

    objectName: "developerSection"
    spacing: 0

    SectionTitle { text: "Options développeur" }
    GlassCard {
        Layout.fillWidth: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            DeveloperField {
                objectName: "baseUrl"
                Layout.fillWidth: true
                label: "API Base URL (override)"
                placeholderText: "http://127.0.0.1:8000"
                inputMethodHints: Qt.ImhUrlCharactersOnly
                text: section.form.base
                message: section.form.baseMessage
                onEdited: value => section.form.base = value
                onAccepted: section.form.save()
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                DeveloperField {
                    objectName: "timeoutConnect"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "Conn (s)"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: section.form.tConn
                    message: section.form.tConnMessage
                    onEdited: value => section.form.tConn = value
                    onAccepted: section.form.save()
                }
                DeveloperField {
                    objectName: "timeoutReceive"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "Reçu (s)"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: section.form.tRecv
                    message: section.form.tRecvMessage
                    onEdited: value => section.form.tRecv = value
                    onAccepted: section.form.save()
                }
                DeveloperField {
                    objectName: "timeoutSend"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "Envoi (s)"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: section.form.tSend
                    message: section.form.tSendMessage
                    onEdited: value => section.form.tSend = value
                    onAccepted: section.form.save()
                }
            }
            Label {
                objectName: "statusMessage"
                visible: section.form.statusMessage.length > 0
                text: section.form.statusMessage
                color: section.theme.primaryText
                font.weight: Font.DemiBold
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                TextButton {
                    objectName: "resetButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Reset"
                    outlined: true
                    foreground: section.theme.onSurface
                    onClicked: section.form.reset()
                }
                RaisedButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 44
                    topPadding: 0
                    bottomPadding: 0
                    text: "Save"
                    onClicked: section.form.save()
                }
            }
        }
    }
}
