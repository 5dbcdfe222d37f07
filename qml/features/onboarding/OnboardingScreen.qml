import Mivora

PlaceholderPage {
    objectName: "onboardingScreen"
    title: "Bienvenue sur Mivora"
}
