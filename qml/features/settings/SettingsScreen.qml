import Mivora

PlaceholderPage {
    objectName: "settingsScreen"
    title: "Paramètres"
    canGoBack: true
}
