#include "onboarding_pages.h"

#include "core/app_theme_icons.h"

#include <QVariantMap>

namespace {
// Material palette shades named on the pages.
const QColor blueAccent = QColor::fromRgba(0xFF448AFF);
const QColor orangeAccent = QColor::fromRgba(0xFFFFAB40);
const QColor purpleAccent = QColor::fromRgba(0xFFE040FB);
const QColor orange = QColor::fromRgba(0xFFFF9800);
const QColor deepOrange = QColor::fromRgba(0xFFFF5722);
const QColor deepOrangeAccent = QColor::fromRgba(0xFFFF6E40);
const QColor amber = QColor::fromRgba(0xFFFFC107);
const QColor purple = QColor::fromRgba(0xFF9C27B0);
const QColor deepPurpleAccent = QColor::fromRgba(0xFF7C4DFF);
const QColor blueGrey = QColor::fromRgba(0xFF607D8B);
const QColor incomeGreen = QColor::fromRgba(0xFF13EC92);
const QColor expenseRed = QColor::fromRgba(0xFFFF4C4C);

QVariantMap sticker(const QString& label, const QString& icon, const QColor& colour) {
    return {
        {QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}, {QStringLiteral("color"), colour}};
}

QVariantMap page(const QString& title, const QString& body, const QString& icon, const QColor& from,
                 const QColor& to, const QVariantList& stickers) {
    return {{QStringLiteral("title"), title},    {QStringLiteral("body"), body},
            {QStringLiteral("icon"), icon},      {QStringLiteral("gradientStart"), from},
            {QStringLiteral("gradientEnd"), to}, {QStringLiteral("stickers"), stickers}};
}
} // namespace

namespace OnboardingPages {

QVariantList all(const QColor& primary) {
    QColor faded = primary;
    faded.setAlphaF(0.6f);
    return {
        page(QStringLiteral("Bienvenue sur Mivora"),
             QStringLiteral(
                 "Gérez vos finances personnelles simplement et efficacement. Prenez le contrôle de "
                 "votre argent dès aujourd'hui."),
             AppIcons::wallet(), primary, faded,
             {sticker(QStringLiteral("Sécurisé"), AppIcons::lock(), primary),
              sticker(QStringLiteral(u"Multi\u2011devise"), AppIcons::language(), blueAccent),
              sticker(QStringLiteral("Rapide"), AppIcons::flash(), orangeAccent)}),
        page(QStringLiteral("Suivez vos Transactions"),
             QStringLiteral(
                 "Enregistrez vos revenus et dépenses en un clin d'œil. Visualisez où va votre argent."),
             AppIcons::money(), incomeGreen, QColor::fromRgba(0xFF0FBA73),
             {sticker(QStringLiteral("Entrée"), AppIcons::arrowDown(), incomeGreen),
              sticker(QStringLiteral("Sortie"), AppIcons::arrowUp(), expenseRed),
              sticker(QStringLiteral("Export PDF"), AppIcons::pdf(), purpleAccent)}),
        page(QStringLiteral("Maîtrisez vos Budgets"),
             QStringLiteral(
                 "Définissez des limites de dépenses pour chaque catégorie et recevez des alertes pour "
                 "rester sur la bonne voie."),
             AppIcons::pieChart(), orange, deepOrangeAccent,
             {sticker(QStringLiteral("Alertes"), AppIcons::notifications(), orange),
              sticker(QStringLiteral("Plafonds"), AppIcons::rule(), deepOrange),
              sticker(QStringLiteral("Périodes"), AppIcons::calendar(), amber)}),
        page(
            QStringLiteral("Analysez vos Habitudes"),
            QStringLiteral("Des graphiques clairs pour comprendre vos habitudes de consommation et optimiser "
                           "votre épargne."),
            AppIcons::insights(), purple, deepPurpleAccent,
            {sticker(QStringLiteral("Graphiques"), AppIcons::barChart(), purple),
             sticker(QStringLiteral("Tendances"), AppIcons::lineChart(), blueGrey),
             sticker(QStringLiteral("Économie"), AppIcons::savings(), primary)}),
    };
}

} // namespace OnboardingPages
