import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "/login": e-mail and password; a success leads to the dashboard.
PageBackground {
    id: screen

    objectName: "loginScreen"
    Component.onCompleted: emailField.forceActiveFocus()

    LoginForm {
        id: form
        auth: Providers.auth
        email: emailField.text
        password: passwordField.text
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

            AuthLogo {
                Layout.leftMargin: 24
                Layout.topMargin: 24
            }
            AuthBanner {
                Layout.fillWidth: true
                Layout.margins: 24
                title: "Welcome Back"
                subtitle: "Sign in to continue"
            }
            AuthTabs {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                current: 0
                onOtherTabChosen: Providers.router.go("/register")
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
                    id: emailLabel
                    text: "Email Address"
                }
                FormTextField {
                    id: emailField
                    objectName: "emailField"
                    label: emailLabel.text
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
                    objectName: "passwordField"
                    label: passwordLabel.text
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
                TextButton {
                    objectName: "forgotPasswordButton"
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: 4
                    text: "Forgot Password?"
                    foreground: Providers.theme.current.primaryText
                }
                AuthErrorBox {
                    id: loginError
                    objectName: "loginError"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 24
                    visible: form.error.length > 0
                    text: form.error
                }
                PrimaryButton {
                    objectName: "loginButton"
                    Layout.fillWidth: true
                    Layout.topMargin: loginError.visible ? 0 : 8
                    text: "Login"
                    busy: form.busy
                    onActivated: form.submit()
                }
                SocialSignIn {
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                }
            }
        }
    }
}
