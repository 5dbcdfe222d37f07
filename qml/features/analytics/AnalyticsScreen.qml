import Mivora

PlaceholderPage {
    objectName: "analyticsScreen"
    title: "Analyse"
    showAvatar: true
}
