import Mivora

PlaceholderPage {
    objectName: "budgetsListScreen"
    title: "Budgets"
    showAvatar: true
}
