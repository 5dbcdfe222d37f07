import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/register": creates an account, then returns to the login screen without signing in.
PageBackground {
    id: screen

    readonly property themeData theme: Providers.theme.current

    objectName: "registerScreen"
    Component.onCompleted: nameField.forceActiveFocus()

    RegisterForm {
        id: form
        auth: Providers.auth
        router: Providers.router
        fullName: nameField.text
        email: emailField.text
        password: passwordField.text
        currency: currencyField.currentText
    }

    ScrollArea {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        FocusInView {
            flickable: scroll.contentItem
        }

        // On a wide window the form stays a readable column in the middle.
        ColumnLayout {
            x: (scroll.availableWidth - width) / 2
            width: Math.min(scroll.availableWidth, 560)
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 12

                IconButton {
                    objectName: "closeButton"
                    text: "Fermer"
                    glyph: AppIcons.close
                    glyphColor: screen.theme.strongText
                    onClicked: Providers.router.go("/login")
                }
                Item { Layout.fillWidth: true }
                AuthLogo {}
                Item { Layout.fillWidth: true }
                Item { Layout.preferredWidth: 48 }
            }
            AuthBanner {
                Layout.fillWidth: true
                Layout.margins: 24
                Layout.topMargin: 12
                title: "Start your journey"
                subtitle: "Master your finances today"
            }
            AuthTabs {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                current: 1
                onOtherTabChosen: Providers.router.go("/login")
            }
            LocalServerStatus {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 24
                server: Providers.localServer
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 24
                spacing: 0

                FieldLabel {
                    id: nameLabel
                    text: "Full Name"
                }
                FormTextField {
                    id: nameField
                    label: nameLabel.text
                    objectName: "fullNameField"
                    Layout.fillWidth: true
                    leadingIcon: AppIcons.person
                    placeholderText: "Enter your name"
                    onAccepted: form.submit()
                }
                FieldMessage {
                    objectName: "fullNameMessage"
                    text: form.fullNameMessage
                }
                FieldLabel {
                    id: emailLabel
                    text: "Email Address"
                }
                FormTextField {
                    id: emailField
                    label: emailLabel.text
                    objectName: "emailField"
                    Layout.fillWidth: true
                    leadingIcon: AppIcons.mail
                    placeholderText: "name@example.com"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    onAccepted: form.submit()
                }
                FieldMessage {
                    objectName: "emailMessage"
                    text: form.emailMessage
                }
                FieldLabel {
                    id: passwordLabel
                    text: "Password"
                }
                FormTextField {
                    id: passwordField
                    label: passwordLabel.text
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    leadingIcon: AppIcons.lock
                    placeholderText: "••••••••"
                    isPassword: true
                    onAccepted: form.submit()
                }
                FieldMessage {
                    objectName: "passwordMessage"
                    text: form.passwordMessage
                }
                FieldLabel {
                    id: currencyLabel
                    text: "Preferred Currency"
                }
                CurrencyField {
                    id: currencyField
                    Accessible.name: currencyLabel.text
                    objectName: "currencyField"
                    Layout.fillWidth: true
                    model: form.currencies
                }
                AuthErrorBox {
                    id: registerError
                    objectName: "registerError"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    Layout.bottomMargin: 24
                    visible: form.error.length > 0
                    text: form.error
                }
                PrimaryButton {
                    objectName: "createAccountButton"
                    Layout.fillWidth: true
                    Layout.topMargin: registerError.visible ? 0 : 24
                    text: "Create Account"
                    busy: form.busy
                    onActivated: form.submit()
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "By signing up, you agree to our Terms of Service and Privacy Policy."
                    color: screen.theme.neutralText
                    font.pixelSize: 12
                }
                SocialSignIn {
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                }
            }
        }
    }
}
