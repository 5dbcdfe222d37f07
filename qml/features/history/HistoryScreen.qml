import Mivora

PlaceholderPage {
    objectName: "historyScreen"
    title: "Historique"
    canGoBack: true
}
