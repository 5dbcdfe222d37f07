import QtQuick
import QtQuick.Layouts
import Mivora

// "Compte & Sécurité": privacy (information only), notifications (which lead to the budget alerts
// switch), the trash and the sign-out.
GlassCard {
    id: card

    required property SignOutAction signOut
    readonly property themeData theme: Providers.theme.current

    signal notificationsChosen

    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SettingsMenuItem {
            objectName: "privacyRow"
            glyph: AppIcons.privacy
            text: "Confidentialité"
            actionable: false
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "notificationsRow"
            glyph: AppIcons.notifications
            text: "Notifications"
            subtitle: "Alertes de budget"
            onClicked: card.notificationsChosen()
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "trashRow"
            glyph: AppIcons.deleteBin
            text: "Corbeille"
            subtitle: "Transactions et budgets supprimés, gardés 30 jours"
            onClicked: Providers.router.push("/trash")
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "logoutRow"
            glyph: AppIcons.logout
            text: "Se déconnecter"
            accent: card.theme.error
            hasAccent: true
            onClicked: card.signOut.submit()
        }
    }
}
