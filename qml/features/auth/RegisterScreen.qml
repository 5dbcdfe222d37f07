import Mivora

PlaceholderPage {
    objectName: "registerScreen"
    title: "Sign Up"
}
