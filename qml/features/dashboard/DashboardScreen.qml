import Mivora

PlaceholderPage {
    objectName: "dashboardScreen"
    title: "Dashboard"
}
