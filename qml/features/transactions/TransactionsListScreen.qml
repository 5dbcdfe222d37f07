import Mivora

PlaceholderPage {
    objectName: "transactionsListScreen"
    title: "Transactions"
    showAvatar: true
}
