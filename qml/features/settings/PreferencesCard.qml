import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mivora

// "Préférences de l'application": the language, the currency (a choice stored for the user), the
// appearance and the budget alerts.
GlassCard {
    id: card

    required property SettingsScreenModel model
    readonly property themeData theme: Providers.theme.current

    // Brings the keyboard to the budget alerts switch, for the "Notifications" row.
    function focusBudgetAlerts() {
        budgetAlertsSwitch.forceActiveFocus(Qt.TabFocusReason)
    }

    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SettingsMenuItem {
            objectName: "languageRow"
            glyph: AppIcons.language
            text: "Langue"
            subtitle: "Français"
            actionable: false
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "currencyRow"
            glyph: AppIcons.money
            text: "Devise"
            subtitle: card.model.currencyLine
            // The menu is the row's control for the keyboard and screen readers; a click anywhere on
            // the row opens it.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            onClicked: currencyField.popup.open()
            trailing: Dropdown {
                id: currencyField
                objectName: "currencyField"
                implicitWidth: 220
                implicitHeight: 44
                label: "Devise"
                enabled: !card.model.changingCurrency
                model: card.model.currencyChoices
                currentIndex: card.model.currencyIndex
                onActivated: index => card.model.chooseCurrency(index)
            }
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "appearanceRow"
            glyph: AppIcons.darkMode
            text: "Apparence"
            subtitle: card.theme.dark ? "Mode Sombre" : "Mode Clair"
            // The switch is the row's control for the keyboard and screen readers; a click anywhere on
            // the row still flips it.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            onClicked: card.model.darkMode = !card.model.darkMode
            trailing: AppearanceSwitch {
                objectName: "appearanceSwitch"
                checked: card.model.darkMode
                onToggled: card.model.darkMode = checked
            }
        }
        SettingsRowDivider {}
        SettingsMenuItem {
            objectName: "budgetAlertsRow"
            glyph: AppIcons.notifications
            text: "Alertes de budget"
            subtitle: "À 80 % d'un budget et à son dépassement"
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            onClicked: card.model.budgetAlerts = !card.model.budgetAlerts
            trailing: AppearanceSwitch {
                id: budgetAlertsSwitch
                objectName: "budgetAlertsSwitch"
                Accessible.name: "Alertes de budget"
                checked: card.model.budgetAlerts
                onToggled: {
                    card.model.budgetAlerts = checked
                    // A write that failed leaves the stored choice; the switch shows it.
                    checked = Qt.binding(() => card.model.budgetAlerts)
                }
            }
        }
    }
}
