import Mivora

PlaceholderPage {
    objectName: "loginScreen"
    title: "Login"
}
