import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mivora

// The text field of the forms: filled, rounded, an optional grey glyph in front, a primary border while
// focused, and the focus ring when the keyboard brought the focus. A password field has an eye button
// that shows or hides the text. Screen readers know the field by `label`, the text of its visible label.
T.TextField {
    id: field

    property string leadingIcon
    property bool isPassword: false
    property bool obscure: true
    property string label
    readonly property themeData theme: Providers.theme.current
    readonly property bool visualFocus: activeFocus
                                        && [Qt.TabFocusReason, Qt.BacktabFocusReason, Qt.ShortcutFocusReason]
                                           .includes(focusReason)

    implicitWidth: 320
    implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)
    topPadding: 16
    bottomPadding: 16
    leftPadding: leadingIcon.length > 0 ? 48 : 16
    rightPadding: isPassword ? 52 : 16
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 16
    color: theme.onBackground
    placeholderTextColor: theme.neutralText
    selectionColor: theme.primary
    selectedTextColor: theme.onPrimary
    echoMode: isPassword && obscure ? TextInput.Password : TextInput.Normal
    Accessible.name: label
    // Qt Quick withholds the name of a field it marks as a password edit, which it does when a screen
    // reader connects, and gives it the placeholder as description: the label goes to the
    // description instead, once that set-up is over, so the field is still announced by its label.
    Accessible.onPasswordEditChanged: Qt.callLater(() => {
        if (field.Accessible.passwordEdit)
            field.Accessible.description = field.label
    })
    passwordCharacter: "•"

    Label {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: !field.length && !field.preeditText
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        elide: Text.ElideRight
    }
    MaterialIcon {
        visible: field.leadingIcon.length > 0
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: field.leadingIcon
        size: 20
        color: field.theme.neutralText
    }
    IconButton {
        objectName: field.objectName + "Eye"
        visible: field.isPassword
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        text: field.obscure ? "Afficher le mot de passe" : "Masquer le mot de passe"
        glyph: field.obscure ? AppIcons.visibility : AppIcons.visibilityOff
        glyphSize: 20
        glyphColor: field.theme.neutralText
        onClicked: field.obscure = !field.obscure
    }

    background: Rectangle {
        radius: 12
        color: field.theme.fieldFill
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.theme.primary : field.theme.fieldBorder

        FocusRing {
            visible: field.visualFocus
            edgeRadius: parent.radius
        }
    }
}
